#pragma once

#include "platform/failure/Result.h"
#include "platform/widgets/LazyPicture.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

// The client area of a framed window whose stored size includes its frame and title bar: what the frame
// it was designed with (3 pixels on each side, a title bar of 25 pixels) leaves of that size.
QSize clientSizeWithin(const QSize& withFrame);

// A top-level window built from a stored definition: client size, position, border and title. Every
// window of the program closes when Esc is pressed while it is active; no handler deals with keys.
class StoredWindow : public QWidget {
public:
    struct Definition {
        QString title;
        QRect geometry;     // client area: left, top, width, height
        bool border = true; // false: no border, no title bar, no close button
        bool maximised = false;
        bool centred = false; // shown centred on the screen instead of at its stored position
    };

    explicit StoredWindow(const Definition& definition, QWidget* parent = nullptr);

    // A background picture stretched over the whole client area; an empty picture shows the plain
    // background colour.
    void setBackgroundPicture(LazyPicture picture);

    // A message box over this window (platform/dialogs/MessageBox.h), shown once the window is shown and
    // the event loop runs, centred on it; at the next turn of the loop when it is shown already. A box asked
    // for while the window is being built would otherwise come before the window, where the window is not.
    // The boxes asked for while the window is built come in order, ahead of every event posted meanwhile
    // (a key pressed during the build is then dropped while a box is open).
    void showMessageOnceShown(const QString& text, const QString& title);

    // The one box about the database file at `path` that a window's start shows, once it is shown as above:
    // why the connection failed; else why the read that the start made (what `readTask` names) failed; else
    // what the connection warns of; else none.
    void showDatabaseStartOnceShown(const QString& path, const Result<>& connected, const Failure& warning);
    void showDatabaseStartOnceShown(const QString& path, const Result<>& connected, const Failure& warning,
                                    DatabaseTask readTask, const Result<>& read);

    // How a save that needs a restart ends the program: this window closes, then the function its opener gave
    // closes the program's start window (the contest screen), which ends the program.
    void closeAndEndProgram();

protected:
    // For a window with a save that ends the program: what closes the start window, from its opener.
    void setProgramEnd(std::function<void()> closeStartWindow) { closeStartWindow_ = std::move(closeStartWindow); }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct WaitingMessage {
        QString text;
        QString title;
    };
    // Where the waiting boxes stand: a turn of the event loop is posted for them, or they wait for the
    // window to be shown, or nothing is pending.
    enum class MessageTurn { Posted, WaitingForShow, None };

    void postMessageTurn();
    void showWaitingMessages();

    LazyPicture background_;
    Definition definition_;
    QList<WaitingMessage> waitingMessages_;
    MessageTurn messageTurn_ = MessageTurn::None;
    std::function<void()> closeStartWindow_;
};

} // namespace platform
