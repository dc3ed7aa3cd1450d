// A long contest in one process: 10,000 draws on the contest screen, then 10,000 score changes on the
// scoreboard, the windows shown and painted as they go. Every draw gives a question not drawn before, every
// change is stored, and the memory the process holds (its resident set) does not keep growing: what it
// grows between the end of the first thousand and the end of the last thousand is printed and bounded.
#include "contest/MainWindow.h"
#include "core/GlobalState.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/hotkeys/InProgramHotkeys.h"
#include "scoreboard/ScoreboardWindow.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int kSteps = 10'000;
constexpr int kWarmUp = 1'000;
// Far above what a leak-free run grows by (a few hundred KB of allocator and font caches), far below what
// keeping a copy of every drawn question or every statement would add.
constexpr qint64 kMostGrowthKb = 8 * 1024;

// The resident set of this process in KB, as the system counts it.
qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Where the system has memory-backed storage, the database lies there: every draw and change is a write
// that waits for the disk, and this test is about the memory of the process, not the disk.
QString temporaryFolder() {
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tst_long_contest-XXXXXX"));
}

} // namespace

class LongContestTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{temporaryFolder()};
    QString previous_ = QDir::currentPath();
    QList<platform::MessageRecord> messages_;

private slots:
    void initTestCase() {
        QDir::setCurrent(dir_.path());
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages_ << m; });
        platform::setHotkeyServiceForTesting(std::make_unique<platform::InProgramHotkeyService>());
        QStringList statements{
            QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) insert into 题库 (类型, "
                "题目, 答案, 限时, 分值, 是否抽过) select '必答题', '第' || i || '题', '答' || i, '30', '', '0' from n")
                .arg(kSteps)};
        for (int k = 1; k <= 10; ++k)
            statements << QStringLiteral("insert into 分数 (选手, 分数) values ('第%1队', 0)").arg(k);
        makeTestDatabase(dir_.path(), statements);
    }
    void cleanupTestCase() {
        ProgramStateGuard::resetAll();
        QDir::setCurrent(previous_);
    }

    void tenThousandDrawsThenTenThousandScoreChanges() {
        主窗口 screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        screen.选必答题();

        QElapsedTimer clock;
        clock.start();
        // Which questions came up, marked in place: nothing that grows while the memory is measured.
        std::vector<bool> drawn(kSteps + 1, false);
        int distinct = 0;
        qint64 drawsFrom = 0;
        for (int step = 1; step <= kSteps; ++step) {
            screen.随机出题();
            const int number = screen.透明标签2->caption().mid(1).chopped(1).toInt(); // "第N题"
            if (number >= 1 && number <= kSteps && !drawn[static_cast<std::size_t>(number)]) {
                drawn[static_cast<std::size_t>(number)] = true;
                ++distinct;
            }
            if (step % 50 == 0)
                QCoreApplication::processEvents(); // paints the drawn screen
            if (step == kWarmUp)
                drawsFrom = residentKb();
        }
        QCoreApplication::processEvents();
        const qint64 drawsGrowth = residentKb() - drawsFrom;
        const qint64 drawsMs = clock.restart();
        QCOMPARE(distinct, kSteps); // a new question every time
        QCOMPARE(screen.透明标签6->caption(), QStringLiteral("题库中还有0道该未抽过的该类型题"));
        QCOMPARE(messages_.size(), 0);
        QCOMPARE(queryRows(QDir(dir_.path()).filePath("data.mdb"),
                           QStringLiteral("select count(*) from 题库 where 是否抽过 = '1'")),
                 QStringList{QString::number(kSteps)});

        // The scoreboard on the contest screen's connection, as the program opens it: team k gets "+" on
        // the steps of its turn, "-" on every fourth of them.
        计分窗口 board(screen.数据库连接1);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        int expected[11] = {};
        qint64 changesFrom = 0;
        for (int step = 1; step <= kSteps; ++step) {
            const int team = step % 10 + 1;
            const bool minus = step / 10 % 4 == 3;
            (minus ? board.minusButton(team) : board.plusButton(team))->click();
            expected[team] += minus ? -10 : 10;
            if (step % 50 == 0)
                QCoreApplication::processEvents();
            if (step == kWarmUp)
                changesFrom = residentKb();
        }
        QCoreApplication::processEvents();
        const qint64 changesGrowth = residentKb() - changesFrom;
        const qint64 changesMs = clock.elapsed();
        QStringList stored;
        for (int k = 1; k <= 10; ++k)
            stored << QStringLiteral("第%1队|%2").arg(k).arg(expected[k]);
        QCOMPARE(queryRows(QDir(dir_.path()).filePath("data.mdb"),
                           QStringLiteral("select 选手, 分数 from 分数 order by id")),
                 stored);
        QCOMPARE(board.scoreLabel(1)->caption(), QString::number(expected[1]));
        QCOMPARE(messages_.size(), 0);

        qInfo("resident set growth after the first %d: %lld KB over %d draws (%lld ms in all), %lld KB over %d "
              "score changes (%lld ms in all); %lld KB at the end",
              kWarmUp, static_cast<long long>(drawsGrowth), kSteps - kWarmUp, static_cast<long long>(drawsMs),
              static_cast<long long>(changesGrowth), kSteps - kWarmUp, static_cast<long long>(changesMs),
              static_cast<long long>(residentKb()));
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer holds freed memory back in its quarantine, so the resident set grows by design; the
        // run still shows every memory error of the long contest.
        Q_UNUSED(kMostGrowthKb);
#else
        QVERIFY2(drawsGrowth < kMostGrowthKb, qPrintable(QString::number(drawsGrowth)));
        QVERIFY2(changesGrowth < kMostGrowthKb, qPrintable(QString::number(changesGrowth)));
#endif
    }
};

QTEST_MAIN(LongContestTest)
#include "tst_long_contest.moc"
