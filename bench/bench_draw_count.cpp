// A draw ("随机出题") and a type button's count ("必答题") on the contest screen, each timed against the same
// work done straight through SQLite on the same file: the count of undrawn questions, and for the draw
// that count, a pick by offset and the mark. Banks of 10,000 and 100,000 questions (or the sizes given).
// Each figure is the median of many runs, the program's and SQLite's runs taking turns.
//   bench_draw_count [questions...]
#include "bench/BenchBank.h"
#include "contest/MainWindow.h"
#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<bool()>& work, bool& ok) {
    QElapsedTimer clock;
    clock.start();
    ok = work() && ok;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The reference: what the screen's work costs when a program asks SQLite for exactly that and no more.
class Reference {
public:
    explicit Reference(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Reference() { sqlite3_close(db_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    bool isOpen() const { return db_ != nullptr; }

    // The count of undrawn compulsory questions, as a type button needs it; -1 when it fails.
    int count() {
        sqlite3_stmt* statement = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db_, "select count(*) from 题库 where 类型='必答题' and 是否抽过='0'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            n = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return n;
    }

    // The count, one of the undrawn questions picked by its offset (its key alone, which the index
    // holds), its three fields read by key, and the pick marked as drawn.
    bool draw() {
        const int n = count();
        if (n <= 0)
            return false;
        const int offset = static_cast<int>(QRandomGenerator::global()->bounded(n));
        qint64 key = -1;
        sqlite3_stmt* pick = nullptr;
        if (sqlite3_prepare_v2(db_, "select 编号 from 题库 where 类型='必答题' and 是否抽过='0' limit 1 offset ?", -1,
                               &pick, nullptr) == SQLITE_OK &&
            sqlite3_bind_int(pick, 1, offset) == SQLITE_OK && sqlite3_step(pick) == SQLITE_ROW)
            key = sqlite3_column_int64(pick, 0);
        sqlite3_finalize(pick);
        if (key < 0)
            return false;

        QString fields[3];
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(db_, "select 题目, 答案, 限时 from 题库 where 编号=?", -1, &read, nullptr) ==
                SQLITE_OK &&
            sqlite3_bind_int64(read, 1, key) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c)
                fields[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c)));
        }
        sqlite3_finalize(read);
        if (fields[0].isEmpty())
            return false;

        sqlite3_stmt* mark = nullptr;
        const bool marked =
            sqlite3_prepare_v2(db_, "update 题库 set 是否抽过='1' where 编号=?", -1, &mark, nullptr) == SQLITE_OK &&
            sqlite3_bind_int64(mark, 1, key) == SQLITE_OK && sqlite3_step(mark) == SQLITE_DONE;
        sqlite3_finalize(mark);
        return marked && sqlite3_changes(db_) == 1;
    }

private:
    sqlite3* db_ = nullptr;
};

void printFigure(int questions, const char* figure, double ms, double reference) {
    std::printf("%7d questions  %-5s %8.3f ms  reference %8.3f ms  ratio %.2f\n", questions, figure, ms, reference,
                ms / reference);
}

bool benchBank(int questions, int runs) {
    QTemporaryDir work;
    const QString path = QDir(work.path()).filePath(QStringLiteral("data.mdb"));
    if (!work.isValid() || !makeQuestionBank(path, questions))
        return false;
    // The contest screen opens data.mdb in the current folder.
    QDir::setCurrent(work.path());

    int messages = 0;
    platform::setMessageHandler([&](const platform::MessageRecord&) { ++messages; });
    bool ok = true;
    {
        主窗口 window;
        Reference reference(path);
        if (!reference.isOpen())
            return false;

        const int before = undrawnQuestions(path);
        std::vector<double> counts, referenceCounts, draws, referenceDraws;
        // The first runs warm the caches and are not kept.
        const int warmUp = 3;
        for (int i = 0; i < warmUp + runs; ++i) {
            const double count = millisecondsOf(
                [&] {
                    window.选必答题();
                    return true;
                },
                ok);
            const double referenceCount = millisecondsOf([&] { return reference.count() > 0; }, ok);
            const double draw = millisecondsOf(
                [&] {
                    window.随机出题();
                    return true;
                },
                ok);
            const double referenceDraw = millisecondsOf([&] { return reference.draw(); }, ok);
            if (i >= warmUp) {
                counts.push_back(count);
                referenceCounts.push_back(referenceCount);
                draws.push_back(draw);
                referenceDraws.push_back(referenceDraw);
            }
        }
        // Every draw, the screen's and SQLite's, marked exactly one question.
        const int drawn = before - undrawnQuestions(path);
        if (drawn != 2 * (warmUp + runs) || messages != 0) {
            std::fprintf(stderr, "bank of %d: %d questions marked for %d draws, %d messages\n", questions, drawn,
                         2 * (warmUp + runs), messages);
            ok = false;
        }
        printFigure(questions, "draw", median(draws), median(referenceDraws));
        printFigure(questions, "count", median(counts), median(referenceCounts));
    }
    platform::setMessageHandler({});
    QDir::setCurrent(QDir::tempPath());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000};

    std::printf("figure: median time of the contest screen's handler; reference: the same work straight "
                "through SQLite; targets: ratio 1.5 or less\n");
    bool ok = true;
    for (int questions : sizes) {
        if (questions < 1)
            continue;
        // Fewer runs on the larger bank, where each one takes longer.
        ok = benchBank(questions, questions > 50000 ? 41 : 201) && ok;
    }
    return ok ? 0 : 1;
}
