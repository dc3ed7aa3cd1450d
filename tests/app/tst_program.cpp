// The program as a whole on a real X server: it starts its borderless 1024 x 768 window centred across the
// screen's width, and Esc ends the process with exit code 0.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString xdotool(const QStringList& arguments, int timeoutMs = 10000) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(timeoutMs))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (scripts/test starts one)");
    }

    void startsAndEscapeEndsWithExitCodeZero() {
        QTemporaryDir work;
        QVERIFY(QFile::copy(QStringLiteral(CONTEST_DIST_DIR "/data.mdb"), work.filePath(QStringLiteral("data.mdb"))));
        QProcess program;
        program.setWorkingDirectory(work.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CONTEST_DIST_DIR "/contest-draw"), {});
        QVERIFY(program.waitForStarted());

        const QString pid = QString::number(program.processId());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(window = xdotool({"search", "--onlyvisible", "--pid", pid}).section(QLatin1Char('\n'), 0, 0)).isEmpty(),
            15000);
        const QString geometry = xdotool({"getwindowgeometry", window});
        QVERIFY2(geometry.contains(QStringLiteral("1024x768")), qPrintable(geometry));
        const QString screen = xdotool({"getdisplaygeometry"});
        const int screenWidth = screen.section(QLatin1Char(' '), 0, 0).toInt();
        const QString expectedPosition = QStringLiteral("Position: %1,0").arg((screenWidth - 1024) / 2);
        QVERIFY2(geometry.contains(expectedPosition), qPrintable(geometry + " / " + expectedPosition));

        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "Escape"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
