#include "StoredWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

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
}

} // namespace platform
