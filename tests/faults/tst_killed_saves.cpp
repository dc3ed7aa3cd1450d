// Saves killed at random moments. A helper program opens the window that saves and saves over and over,
// between two contents; the test kills it (SIGKILL) a random time after its first save began, 50 times per
// save, ten helpers at a time, each on a folder of its own. After every kill the file holds one of the two
// contents whole, and the database passes SQLite's integrity check.
#include "tests/faults/FaultHelper.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

constexpr int kKills = 50;
constexpr int kAtOnce = 10;
// A save under AddressSanitizer runs several times slower; the kills must still land after some saves end.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLatestKillMs = 600;
#else
constexpr int kLatestKillMs = 60;
#endif

// Picture bytes of one kind and size: the save copies them without looking inside.
QByteArray pictureBytes(char kind, int size) {
    QByteArray bytes(size, kind);
    for (int i = 0; i < size; i += 997)
        bytes[i] = static_cast<char>(i / 997);
    return bytes;
}

QString fontIni(const QString& size) {
    return QStringLiteral("[myset]\nq=%1\na=%1\nmax=400\n").arg(size);
}

// The rows a save of `count` rows writes (tests/faults/fault_helper.cpp): "count-1" to "count-count".
QStringList rowsOf(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("%1-%2").arg(count).arg(i);
    return rows;
}

// Opens the database as the program does, read-write, so that a save cut short is rolled back from its
// journal, and runs SQLite's integrity check.
QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// One helper's folder: its own copy of the helper (its folder is its program folder) and the files.
struct Slot {
    QString folder;
    QString helper;
    std::unique_ptr<QProcess> process;
    bool ready = false;
};

} // namespace

class KilledSavesTest : public QObject {
    Q_OBJECT

    QTemporaryDir base_;

private slots:
    void fileHoldsTheOldOrTheNewContentWhole_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("first"); // the two contents the helper saves in turn
        QTest::addColumn<QString>("second");
        QTest::addRow("question bank, 1,000 and 1,500 rows") << "bank"
                                                             << "data.mdb"
                                                             << "1000"
                                                             << "1500";
        QTest::addRow("contestants, 40 and 70 lines") << "contestants"
                                                      << "data.mdb"
                                                      << "40"
                                                      << "70";
        // Two sizes the save takes (1 to 200), of different lengths, so the two files differ in size too.
        QTest::addRow("font sizes") << "font"
                                    << "font.ini"
                                    << "11"
                                    << "122";
        QTest::addRow("title picture") << "title"
                                       << "banner.jpg"
                                       << "a.jpg"
                                       << "b.jpg";
        QTest::addRow("cover picture") << "cover"
                                       << "screen.jpg"
                                       << "a.jpg"
                                       << "b.jpg";
    }
    void fileHoldsTheOldOrTheNewContentWhole() {
        QFETCH(QString, save);
        QFETCH(QString, file);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const bool database = file == QStringLiteral("data.mdb");
        const QByteArray pictureA = pictureBytes('a', 300'000);
        const QByteArray pictureB = pictureBytes('b', 450'000);

        std::vector<Slot> helpers(kAtOnce);
        for (std::size_t i = 0; i < helpers.size(); ++i) {
            Slot& slot = helpers[i];
            slot.folder = QDir(base_.path()).filePath(QStringLiteral("%1-%2").arg(save).arg(i));
            QVERIFY(QDir().mkpath(slot.folder));
            const QDir folder(slot.folder);
            slot.helper = folder.filePath(QStringLiteral("fault_helper"));
            QVERIFY(QFile::copy(QStringLiteral(FAULT_HELPER), slot.helper));
            // Each starts from the first content: "old" is then whichever of the two the last save left.
            QVERIFY(writeFile(folder.filePath("font.ini"), fontIni("11").toUtf8()));
            QVERIFY(writeFile(folder.filePath("a.jpg"), pictureA));
            QVERIFY(writeFile(folder.filePath("b.jpg"), pictureB));
            QVERIFY(writeFile(folder.filePath("banner.jpg"), pictureA));
            QVERIFY(writeFile(folder.filePath("screen.jpg"), pictureA));
            QStringList statements{"begin"};
            for (const QString& row : rowsOf(1000))
                statements
                    << QStringLiteral("insert into 题库 (类型, 题目, 是否抽过) values ('必答题', '%1', '0')").arg(row);
            for (const QString& row : rowsOf(40))
                statements << QStringLiteral("insert into 分数 (选手, 分数) values ('%1', 0)").arg(row);
            statements << "commit";
            makeTestDatabase(slot.folder, statements);
        }
        const QStringList arguments{"save", save, first, second};

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("kill delays drawn with seed %u", seed);
        QRandomGenerator random(seed);
        std::set<QByteArray> seen;
        int leftBehind = 0; // kills that left a save's journal or temporary file beside the file
        QElapsedTimer clock;
        clock.start();
        for (int done = 0; done < kKills; done += kAtOnce) {
            for (Slot& slot : helpers) {
                slot.ready = false;
                slot.process = startFaultHelper(slot.helper, arguments, slot.folder);
                const int delay = random.bounded(kLatestKillMs + 1);
                QProcess* process = slot.process.get();
                bool* ready = &slot.ready;
                connect(process, &QProcess::readyReadStandardOutput, process, [process, ready, delay] {
                    if (*ready || !process->canReadLine())
                        return;
                    *ready = process->readLine().trimmed() == "ready";
                    if (*ready)
                        QTimer::singleShot(delay, process, [process] { process->kill(); });
                });
            }
            // The kills come from timers: the event loop runs while the test waits.
            const auto allEnded = [&helpers] {
                return std::all_of(helpers.begin(), helpers.end(),
                                   [](const Slot& slot) { return slot.process->state() == QProcess::NotRunning; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(allEnded(), 30000);
            for (Slot& slot : helpers) {
                QVERIFY2(slot.ready && slot.process->exitStatus() == QProcess::CrashExit,
                         qPrintable(QString::fromUtf8(slot.process->readAll() + slot.process->readAllStandardError())));
            }
            for (Slot& slot : helpers) {
                const QDir folder(slot.folder);
                // What a save cut short leaves beside the file: SQLite's journal, or the temporary file of a copy.
                const QStringList leftovers =
                    folder.entryList({file + QStringLiteral("?*")}, QDir::Files | QDir::Hidden);
                if (!leftovers.isEmpty())
                    ++leftBehind;
                const QString path = folder.filePath(file);
                if (database) {
                    QCOMPARE(integrity(path), QStringLiteral("ok"));
                    const QString table = save == QStringLiteral("bank")
                                              ? QStringLiteral("select 题目 from 题库 order by 编号")
                                              : QStringLiteral("select 选手 from 分数 order by id");
                    const QStringList rows = queryRows(path, table);
                    QVERIFY2(rows == rowsOf(first.toInt()) || rows == rowsOf(second.toInt()),
                             qPrintable(QStringLiteral("%1 rows, first %2").arg(rows.size()).arg(rows.value(0))));
                    seen.insert(QByteArray::number(rows.size()));
                } else {
                    const QByteArray bytes = readFile(path);
                    const QList<QByteArray> whole =
                        save == QStringLiteral("font")
                            ? QList<QByteArray>{fontIni(first).toUtf8(), fontIni(second).toUtf8()}
                            : QList<QByteArray>{pictureA, pictureB};
                    QVERIFY2(whole.contains(bytes), qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));
                    seen.insert(bytes.left(40));
                    // A temporary file a killed save left beside it is the save's own; the next save starts afresh.
                    for (const QString& leftover : leftovers)
                        QVERIFY(QFile::remove(folder.filePath(leftover)));
                }
            }
        }
        qInfo("%d kills in %lld ms, %d of them left a journal or temporary file behind", kKills,
              static_cast<long long>(clock.elapsed()), leftBehind);
        // The kills came both before and after saves had finished: each content was found at least once.
        QCOMPARE(seen.size(), std::size_t{2});
    }
};

QTEST_GUILESS_MAIN(KilledSavesTest)
#include "tst_killed_saves.moc"
