/*
 * Chooses among three pictures at each paint: hovering or pressing wins, then a third look that is
 * not null while checked, then the first look. The enter and leave events keep the hover state and
 * ask for a repaint.
 */
#include "platform/widgets/PictureButton.h"

#include <QPainter>

namespace platform {

PictureButton::PictureButton(LazyPicture firstLook, LazyPicture secondLook, QWidget* parent)
    : QAbstractButton(parent), firstLook_(std::move(firstLook)), secondLook_(std::move(secondLook)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

bool PictureButton::showsSecondLook() const {
    return hovered_ || isDown();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Testing the third look for null reads it, so this is done only when the button is checked
    // and not showing its second look.
    const LazyPicture& look =
        showsSecondLook() ? secondLook_ : (isChecked() && !thirdLook_.get().isNull() ? thirdLook_ : firstLook_);
    painter.drawPixmap(0, 0, look.get());
    if (hasFocus()) {
        // A focused button shows the usual dotted focus frame inside its edge.
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        // A one-pixel outline reaches one pixel beyond the rectangle's size, hence -4 against 3:
        // on a button 40 wide it runs from column 3 to 36, leaving three clear on both sides.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

} // namespace platform
