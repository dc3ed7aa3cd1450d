// The real program on an X server: "录分" opens the scoreboard on the sample teams, a "+" and a "-" clicked
// with the pointer change data.mdb at once, and Esc returns to the contest screen.
#include "TestDatabase.h"
#include "X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ScoreboardProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QProcess program_;
    QString pid_;

    QStringList visibleWindows() {
        return xdotool({"search", "--onlyvisible", "--pid", pid_}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList scores() {
        return queryRows(work_.filePath(QStringLiteral("data.mdb")),
                         QStringLiteral("select 选手, 分数 from 分数 order by id"));
    }
    static void clickAt(const QString& window, int x, int y) {
        xdotool({"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (scripts/test starts one)");
        QVERIFY(QFile::copy(QStringLiteral(CONTEST_DIST_DIR "/data.mdb"), work_.filePath(QStringLiteral("data.mdb"))));
        QFile::setPermissions(work_.filePath(QStringLiteral("data.mdb")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        program_.setWorkingDirectory(work_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(environment);
        program_.start(QStringLiteral(CONTEST_DIST_DIR "/contest-draw"), {});
        QVERIFY(program_.waitForStarted());
        pid_ = QString::number(program_.processId());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows().isEmpty(), 15000);
    }

    void cleanupTestCase() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    void clicksOnTheBoardReachTheDatabase() {
        const QStringList sample{"第一队|100", "第二队|100", "第三队|100", "第四队|100"};
        QCOMPARE(scores(), sample);
        const QStringList before = visibleWindows();
        QCOMPARE(before.size(), 1);
        const QString screen = before.first();

        clickAt(screen, 127 + 45, 630 + 20); // "录分"
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, 10000);
        QString board;
        for (const QString& window : visibleWindows())
            if (window != screen)
                board = window;
        const QString geometry = xdotool({"getwindowgeometry", board});
        QVERIFY2(geometry.contains(QStringLiteral("1024x768")), qPrintable(geometry));
        const int screenWidth = xdotool({"getdisplaygeometry"}).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(geometry.contains(QStringLiteral("Position: %1,0").arg((screenWidth - 1024) / 2)),
                 qPrintable(geometry));

        // Four teams: columns at 159, 375, 591 and 807, "+" at the column's left, "-" 32 pixels right of it.
        clickAt(board, 159 + 12, 556 + 10);
        QTRY_COMPARE_WITH_TIMEOUT(scores(), (QStringList{"第一队|110", "第二队|100", "第三队|100", "第四队|100"}),
                                  10000);
        clickAt(board, 375 + 32 + 12, 556 + 10);
        QTRY_COMPARE_WITH_TIMEOUT(scores(), (QStringList{"第一队|110", "第二队|90", "第三队|100", "第四队|100"}),
                                  10000);

        xdotool({"windowfocus", "--sync", board});
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), before, 10000);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void theScoresOutliveTheProgram() {
        xdotool({"windowfocus", "--sync", visibleWindows().value(0)});
        xdotool({"key", "Escape"});
        QVERIFY(program_.waitForFinished(10000));
        QCOMPARE(program_.exitCode(), 0);
        QCOMPARE(scores(), (QStringList{"第一队|110", "第二队|90", "第三队|100", "第四队|100"}));
    }
};

QTEST_GUILESS_MAIN(ScoreboardProgramTest)
#include "tst_scoreboard_program.moc"
