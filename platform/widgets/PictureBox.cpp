#include "platform/widgets/PictureBox.h"

#include "platform/widgets/PictureReading.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

PictureBox::PictureBox(LazyPicture picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::setPictureBytes(const QByteArray& bytes) {
    // Only what the box shows is read, so a picture of any size shows. It is read on a worker thread while
    // the window goes on, and waited for when the box is first drawn.
    picture_ = LazyPicture::fromReading(
        [bytes, area = QRect(QPoint(0, 0), size())] { return readPictureClipped(bytes, area); },
        LazyPicture::Reading::StartedNow);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    const QPixmap& picture = picture_.get();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit doubleClicked(at.x(), at.y(), static_cast<int>(event->modifiers()));
}

} // namespace platform
