/*
 * Runs the outside processes that X11 tests lean on: xdotool, and a helper program that either
 * holds the focus and prints key presses or registers hotkeys. The focus client must be started
 * before its focus can be restored, because starting finds the window id that later calls use.
 * Results come back as text on standard output, which is parsed here.
 */
#include "tests/support/X11TestSupport.h"

#include <QDeadlineTimer>
#include <QThread>
#include <Qt>

#include <cstdio>
#include <cstdlib>

void requireXServer(const char* testName) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // The comparison ignores case, so "True" counts as well; other values of CI lead to the skip.
    if (qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        std::printf("FAIL!  : %s: no X display under CI (DISPLAY is empty)\n", testName);
        std::exit(EXIT_FAILURE);
    }
    // The words CTest looks for to count the test as skipped (cmake/ContestTesting.cmake).
    std::printf("SKIP   : %s needs an X server (scripts/test starts one)\n", testName);
    std::exit(EXIT_SUCCESS);
}

QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A hung run is stopped after 15 seconds; whatever it had printed by then is still returned.
    if (!process.waitForFinished(15000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {
// The range relies on the order of Qt's key codes, in which Shift, Control, Meta, Alt and the
// locks lie together.
bool isModifierKey(int key) {
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_CapsLock;
}
} // namespace

FocusClient::FocusClient() : process_(std::make_unique<QProcess>()) {}

FocusClient::~FocusClient() {
    // Waiting after the kill lets the process end before QProcess is destroyed.
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool FocusClient::start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_->setProcessEnvironment(environment);
    process_->start(QStringLiteral(HOTKEY_HELPER), {QStringLiteral("focus")});
    // The helper's first output is taken as the sign that it is up. It is left unread here;
    // takePresses() later drops it unless it is a press line.
    if (!process_->waitForStarted() || !process_->waitForReadyRead(15000))
        return false;
    const QString pid = QString::number(process_->processId());
    // The window may be mapped later than the first output, so the search is repeated; of several
    // windows the first is kept.
    for (QDeadlineTimer deadline(15000); !deadline.hasExpired() && window_.isEmpty(); QThread::msleep(50))
        window_ = xdotool({"search", "--onlyvisible", "--pid", pid}).section(QLatin1Char('\n'), 0, 0);
    if (window_.isEmpty())
        return false;
    focus();
    // Asking X who has the focus confirms that the request took effect.
    return xdotool({"getwindowfocus"}) == window_;
}

void FocusClient::focus() {
    xdotool({"windowfocus", "--sync", window_});
}

QStringList FocusClient::takePresses() {
    // Gives presses still on their way up to 300 ms to arrive; a timeout just means that nothing
    // new came.
    process_->waitForReadyRead(300);
    pending_ += QString::fromUtf8(process_->readAllStandardOutput());
    QStringList presses;
    for (const QString& line : pending_.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        // The modifier keys themselves (Ctrl, Shift, the locks) are no hotkeys and reach the focus.
        if (line.startsWith(QLatin1String("press")) && !isModifierKey(line.section(QLatin1Char(' '), 1, 1).toInt()))
            presses << line;
    pending_.clear();
    return presses;
}

QStringList registerInSecondProcess(const QStringList& keys) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HOTKEY_HELPER), QStringList{QStringLiteral("register")} + keys);
    if (!process.waitForFinished(15000))
        process.kill();
    // The ids are expected on one line parted by spaces, so no output gives an empty list.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
