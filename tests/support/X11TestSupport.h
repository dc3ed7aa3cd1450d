#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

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
