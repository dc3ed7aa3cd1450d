// Opens the question bank window on a bank of N questions (default 100000) and saves it, each beside a
// reference measured in the same run:
//   opening (fill included)  beside  the same select read through SQLite's C API into texts;
//   the save                 beside  the same delete and inserts through SQLite's C API, one prepared
//                                    statement in one transaction.
// Each figure is the best of three rounds.
//   QT_QPA_PLATFORM=offscreen bench_bank [N]
#include "bench/BenchBank.h"
#include "platform/dialogs/MessageBox.h"
#include "question_bank/BankWindow.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double bestOfThree(const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        run();
        best = std::min(best, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

sqlite3* openDatabase(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    return db;
}

// The fill's statement read into texts, as the window must at the least.
std::size_t referenceRead(const QString& path) {
    return readBankTexts(path).size() / 6;
}

// The save's delete and inserts of the grid's texts, one statement prepared once, in one transaction.
void referenceSave(const QString& path, const 高级表格& grid) {
    sqlite3* db = openDatabase(path);
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "delete from 题库", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into 题库 (类型, 题目, 答案, 限时, 分值, 是否抽过) values (?, ?, ?, ?, ?, ?)", -1,
                       &insert, nullptr);
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 1; c <= 6; ++c) {
            const QByteArray text = grid.cell(r, c).toUtf8();
            sqlite3_bind_text(insert, c, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int questions = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString path = makeTestDatabase(
        work.path(), {QStringLiteral("insert into 题库 (类型, 题目, 答案, 限时, 分值, 是否抽过) "
                                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                     "select case i % 3 when 0 then '必答题' when 1 then '抢答题' else '风险题' end, "
                                     "'第' || i || '题：下列哪一项是正确的？请说明理由。', '答案' || i, '30', "
                                     "case i % 3 when 2 then '20' else '' end, '0' from n")
                          .arg(questions)});

    int messages = 0;
    platform::setMessageHandler([&](const platform::MessageRecord& m) {
        if (m.title == QStringLiteral("错误"))
            std::fprintf(stderr, "error: %s\n", qPrintable(m.text));
        ++messages;
    });

    std::size_t readRows = 0;
    const double readReference = bestOfThree([&] { readRows = referenceRead(path); });
    int shownRows = 0;
    const double open = bestOfThree([&] {
        题库维护窗口 window(nullptr, {}); // no contest screen for a save to close
        window.show();
        QCoreApplication::processEvents(); // the grid hears of its cells and is drawn
        shownRows = window.高级表格1->rowCount() - 1;
    });

    题库维护窗口 window(nullptr, {}); // no contest screen for a save to close
    const double saveReference = bestOfThree([&] { referenceSave(path, *window.高级表格1); });
    bool saved = true;
    const double save = bestOfThree([&] { saved = saved && window.写回题库(); });
    const QStringList stored = queryRows(path, QStringLiteral("select count(*) from 题库"));

    std::printf("%d questions\n", questions);
    std::printf("open the window, fill included: %8.1f ms   reference, the select read through the C API: "
                "%8.1f ms   ratio %.2f   (target: under 1000 ms)\n",
                open, readReference, open / readReference);
    std::printf("save the grid:                  %8.1f ms   reference, the same inserts through the C API: "
                "%7.1f ms   ratio %.2f   (targets: under 1000 ms, ratio at most 2)\n",
                save, saveReference, save / saveReference);
    const bool whole = shownRows == questions && static_cast<int>(readRows) == questions && saved &&
                       stored.value(0) == QString::number(questions) && messages == 0;
    if (!whole)
        std::printf("wrong result: %d rows shown, %zu read, %s stored, %d messages\n", shownRows, readRows,
                    qPrintable(stored.value(0)), messages);
    return whole ? 0 : 1;
}
