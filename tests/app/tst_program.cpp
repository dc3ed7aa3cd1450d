// The program as a whole on a real X server: it starts its borderless 1024 x 768 window centred across the
// screen's width, its hotkeys work while another program has the focus, and Esc ends the process with
// exit code 0.
#include "TestDatabase.h"
#include "X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ProgramTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("ProgramTest"); }

private:
    QTemporaryDir work_;
    QProcess program_;
    QString pid_;

    QStringList visibleWindows() {
        return xdotool({"search", "--onlyvisible", "--pid", pid_}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList drawn() {
        return queryRows(work_.filePath(QStringLiteral("data.mdb")),
                         QStringLiteral("select 题目 from 题库 where 是否抽过='1'"));
    }

private slots:
    void initTestCase() {
        // The sample as the build made it: the data.mdb beside the program is the operator's and may hold marks.
        QVERIFY(QFile::copy(QStringLiteral(CONTEST_SAMPLE_DATABASE), work_.filePath(QStringLiteral("data.mdb"))));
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

    void startsBorderlessCentredAtTheTop() {
        const QString geometry = xdotool({"getwindowgeometry", visibleWindows().value(0)});
        QVERIFY2(geometry.contains(QStringLiteral("1024x768")), qPrintable(geometry));
        const int screenWidth = xdotool({"getdisplaygeometry"}).section(QLatin1Char(' '), 0, 0).toInt();
        const QString expectedPosition = QStringLiteral("Position: %1,0").arg((screenWidth - 1024) / 2);
        QVERIFY2(geometry.contains(expectedPosition), qPrintable(geometry + " / " + expectedPosition));
    }

    void hotkeysReachItWhileAnotherProgramHasTheFocus() {
        FocusClient other;
        QVERIFY(other.start());
        xdotool({"key", "F1", "ctrl+c"}); // choose the compulsory questions and draw one
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), 1, 10000);

        const QStringList before = visibleWindows();
        xdotool({"key", "F5"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), before.size() + 1, 10000);
        // The cover takes the keyboard, so Esc closes it without a click.
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), before, 10000);
    }

    void aSecondCopySaysWhichKeysAnotherCopyHolds() {
        QTemporaryDir otherFolder;
        QVERIFY(QFile::copy(QStringLiteral(CONTEST_DIST_DIR "/data.mdb"), otherFolder.filePath("data.mdb")));
        QProcess second;
        second.setWorkingDirectory(otherFolder.path());
        second.setProcessEnvironment(program_.processEnvironment());
        second.start(QStringLiteral(CONTEST_DIST_DIR "/contest-draw"), {});
        QVERIFY(second.waitForStarted());
        const QString pid = QString::number(second.processId());
        // Its screen, and over it one box titled "错误" (the keys it could not have).
        const auto boxes = [&] {
            QStringList titled;
            for (const QString& window :
                 xdotool({"search", "--onlyvisible", "--pid", pid}).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (xdotool({"getwindowname", window}) == QStringLiteral("错误"))
                    titled << window;
            return titled;
        };
        QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 15000);
        second.kill();
        QVERIFY(second.waitForFinished());
        // The first copy still has its keys.
        const qsizetype before = drawn().size();
        FocusClient other;
        QVERIFY(other.start());
        xdotool({"key", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), before + 1, 10000);
    }

    void escapeEndsWithExitCodeZero() {
        xdotool({"windowfocus", "--sync", visibleWindows().value(0)});
        xdotool({"key", "Escape"});
        QVERIFY(program_.waitForFinished(10000));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
