#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct xcb_connection_t;

// The program as the build makes it, run on the X server and driven from outside with xdotool, for the tests
// of the whole program. It runs in a work folder of its own (its current directory, where it keeps data.mdb),
// which starts with the samples as the build makes them: never with the files beside the built program, which
// are the operator's and may hold drawn marks, other teams or other pictures. Killed, if it still runs, when
// this goes. The test calls requireXServer (X11TestSupport.h) first.
class RealProgram {
public:
    RealProgram();
    ~RealProgram();
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // Copies the named samples into the work folder, writable: "data.mdb", "font.ini", "题库.xls",
    // "banner.jpg", "screen.jpg". False (with a warning saying why) when one is unknown or cannot be copied.
    [[nodiscard]] bool addSamples(const QStringList& names);
    // Copies the program itself into the work folder and runs that copy, so that what it writes beside itself
    // (the settings file, the pictures) lands there too.
    [[nodiscard]] bool addProgramCopy();

    // The environment it starts in: the test's own, on the X server (QT_QPA_PLATFORM=xcb); a test may change
    // it before start(), to give it another language, say.
    QProcessEnvironment& environment() { return environment_; }

    QString workFolder() const { return work_.path(); }
    QString filePath(const QString& name) const { return work_.filePath(name); }

    // Starts it on the X server (QT_QPA_PLATFORM=xcb) and waits for its first visible window; false (with a
    // warning) when it did not start or showed no window in time.
    [[nodiscard]] bool start();
    // The first window it showed, its contest screen.
    QString mainWindow() const { return mainWindow_; }
    // Its visible windows, as X ids.
    QStringList visibleWindows() const;
    // The one window that appears beside those in `before` (after an action), given the focus; empty when none
    // or more than one appeared in the time.
    QString newWindow(const QStringList& before, int timeoutMs = 10000) const;

    // Whether the process still runs, asked now.
    bool isRunning();
    // Waits for the process to end; false when it still runs after the time.
    [[nodiscard]] bool waitForExit(int timeoutMs = 10000);
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }
    // Kills the process if it runs; true once it is gone.
    bool kill();

    // Clicks the left button `times` times at `at` in the window's client area.
    static void click(const QString& window, QPoint at, int times = 1);
    static void focus(const QString& window);
    // Presses keys by xdotool's names ("Escape", "ctrl+c") wherever the focus is, or in `window` after
    // giving it the focus.
    static void pressKeys(const QStringList& keys);
    static void pressKeysIn(const QString& window, const QStringList& keys);
    // Types the text into the focused window, as one key per character.
    static void type(const QString& text);
    // Where the window lies on the screen, and its size; an empty rectangle when X does not know it.
    static QRect geometry(const QString& window);
    static QSize screenSize();
    static QString title(const QString& window);
    // The sizes of the pictures in the window's icon (_NET_WM_ICON), in the order it holds them; empty when it
    // has none yet.
    static QList<QSize> iconSizes(const QString& window);
    // The sizes the build drew the program's icon in: the icon theme folders beside the built program.
    static QList<QSize> drawnIconSizes();

private:
    [[nodiscard]] bool holdXServer();

    // A connection of the test's own, held while this lives (see holdXServer).
    xcb_connection_t* x_ = nullptr;
    QTemporaryDir work_;
    QProcess process_;
    QProcessEnvironment environment_;
    QString program_;
    QString mainWindow_;
};
