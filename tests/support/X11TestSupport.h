#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The first call of every test that needs a real X server, from the test class's static initMain(), which
// QTEST_MAIN runs before Qt connects to a display. Without a display (DISPLAY empty) the test ends at once,
// skipped: CTest reports it as not run. Under CI (CI=true) it ends as failed instead, so a CI run without an X
// server can never pass.
void requireXServer(const char* testName);

// Runs xdotool and returns what it printed, trimmed.
QString xdotool(const QStringList& arguments);

// Another X client holding the keyboard focus; it records every key that reaches it.
class FocusClient {
public:
    FocusClient();
    ~FocusClient();

    // Starts it and gives it the focus; false when that failed.
    bool start();
    // Gives it the focus again (after a window of the test took it).
    void focus();
    // The key presses it has printed so far ("press <Qt key> <modifiers>"), and forgets them.
    QStringList takePresses();

private:
    std::unique_ptr<QProcess> process_;
    QString window_;
    QString pending_;
};

// Registers the keys ("2:31" is Ctrl+1) in a second process, as another copy of the program would, and
// returns the ids it got.
QStringList registerInSecondProcess(const QStringList& keys);
