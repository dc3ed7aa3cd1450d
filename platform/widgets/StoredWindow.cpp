#include "platform/widgets/StoredWindow.h"

#include "platform/dialogs/MessageBox.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

#include <utility>

namespace platform {

QSize clientSizeWithin(const QSize& withFrame) {
    constexpr int kBorder = 3;
    constexpr int kTitleBar = 25;
    return withFrame - QSize(2 * kBorder, 2 * kBorder + kTitleBar);
}

StoredWindow::StoredWindow(const Definition& definition, QWidget* parent)
    : QWidget(parent, Qt::Window), definition_(definition) {
    setWindowTitle(definition.title);
    if (!definition.border)
        setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(definition.geometry.size());
    move(definition.geometry.topLeft());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Posted before the derived window's created handler runs, so that the boxes it asks for come ahead of
    // whatever that handler lets be posted (a hotkey's press).
    postMessageTurn();
}

void StoredWindow::showMessageOnceShown(const QString& text, const QString& title) {
    waitingMessages_.append({text, title});
    if (messageTurn_ != MessageTurn::None)
        return;
    if (isVisible())
        postMessageTurn();
    else
        messageTurn_ = MessageTurn::WaitingForShow;
}

void StoredWindow::showDatabaseStartOnceShown(const QString& path, const Result<>& connected, const Failure& warning) {
    showDatabaseStartOnceShown(path, connected, warning, DatabaseTask::Connect, {});
}

void StoredWindow::showDatabaseStartOnceShown(const QString& path, const Result<>& connected, const Failure& warning,
                                              DatabaseTask readTask, const Result<>& read) {
    if (!connected)
        showMessageOnceShown(messageForOperator(DatabaseTask::Connect, path, connected.failure()), errorTitle());
    else if (!read)
        showMessageOnceShown(messageForOperator(readTask, path, read.failure()), errorTitle());
    else if (warning.failed())
        showMessageOnceShown(reasonForOperator(warning), errorTitle());
}

void StoredWindow::closeAndEndProgram() {
    close();
    if (closeStartWindow_)
        closeStartWindow_();
}

void StoredWindow::postMessageTurn() {
    messageTurn_ = MessageTurn::Posted;
    QMetaObject::invokeMethod(
        this, [this] { showWaitingMessages(); }, Qt::QueuedConnection);
}

void StoredWindow::showWaitingMessages() {
    messageTurn_ = MessageTurn::None;
    if (waitingMessages_.isEmpty())
        return;
    if (!isVisible()) {
        messageTurn_ = MessageTurn::WaitingForShow;
        return;
    }
    // Each box runs the event loop until it is answered; a box asked for meanwhile waits for a turn of its
    // own, after these.
    const QList<WaitingMessage> messages = std::exchange(waitingMessages_, {});
    for (const WaitingMessage& message : messages)
        showMessage(this, message.text, message.title);
}

void StoredWindow::setBackgroundPicture(LazyPicture picture) {
    background_ = std::move(picture);
    update();
}

void StoredWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    const QPixmap& background = background_.get();
    if (background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), background);
}

void StoredWindow::showEvent(QShowEvent* event) {
    if (definition_.maximised) {
        // Fill the screen the window is on, borderless, whatever its stored size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            setGeometry(screen->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else if (definition_.centred) {
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
    // The window is placed by now: a box posted from here is centred on where the window is.
    if (messageTurn_ == MessageTurn::WaitingForShow)
        postMessageTurn();
}

} // namespace platform
