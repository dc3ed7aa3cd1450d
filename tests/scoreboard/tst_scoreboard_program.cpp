// The real program on an X server: "录分" opens the scoreboard on the sample teams, a "+" and a "-" clicked
// with the pointer change data.mdb at once, and Esc returns to the contest screen.
#include "tests/support/RealProgram.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/X11TestSupport.h"

#include <QTest>

class ScoreboardProgramTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("ScoreboardProgramTest"); }

private:
    RealProgram program_;

    QStringList scores() {
        return queryRows(program_.filePath(QStringLiteral("data.mdb")),
                         QStringLiteral("select 选手, 分数 from 分数 order by id"));
    }

private slots:
    void initTestCase() {
        QVERIFY(program_.addSamples({"data.mdb"}));
        QVERIFY(program_.start());
    }

    void clicksOnTheBoardReachTheDatabase() {
        const QStringList sample{"第一队|100", "第二队|100", "第三队|100", "第四队|100"};
        QCOMPARE(scores(), sample);
        const QStringList before = program_.visibleWindows();
        QCOMPARE(before, QStringList{program_.mainWindow()});

        RealProgram::click(program_.mainWindow(), {127 + 45, 630 + 20}); // "录分"
        const QString board = program_.newWindow(before);
        QVERIFY(!board.isEmpty());
        const int screenWidth = RealProgram::screenSize().width();
        QCOMPARE(RealProgram::geometry(board), QRect((screenWidth - 1024) / 2, 0, 1024, 768));

        // Four teams: columns at 159, 375, 591 and 807, "+" at the column's left, "-" 32 pixels right of it.
        RealProgram::click(board, {159 + 12, 556 + 10});
        QTRY_COMPARE_WITH_TIMEOUT(scores(), (QStringList{"第一队|110", "第二队|100", "第三队|100", "第四队|100"}),
                                  10000);
        RealProgram::click(board, {375 + 32 + 12, 556 + 10});
        QTRY_COMPARE_WITH_TIMEOUT(scores(), (QStringList{"第一队|110", "第二队|90", "第三队|100", "第四队|100"}),
                                  10000);

        RealProgram::pressKeysIn(board, {"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program_.visibleWindows(), before, 10000);
        QVERIFY(program_.isRunning());
    }

    void theScoresOutliveTheProgram() {
        RealProgram::pressKeysIn(program_.mainWindow(), {"Escape"});
        QVERIFY(program_.waitForExit());
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
        QCOMPARE(scores(), (QStringList{"第一队|110", "第二队|90", "第三队|100", "第四队|100"}));
    }
};

QTEST_GUILESS_MAIN(ScoreboardProgramTest)
#include "tst_scoreboard_program.moc"
