#include "scoreboard/BarBox.h"

#include <QPaintEvent>
#include <QPainter>

BarBox::BarBox(const QPixmap& picture, QWidget* parent) : PictureBox(picture, parent) {}

void BarBox::paintEvent(QPaintEvent* event) {
    const QPixmap bar = picture();
    if (bar.isNull() || bar.height() == 0)
        return;
    // Only the rows asked for: a bar can be far taller than the window.
    const QRect rows = event->rect();
    QPainter painter(this);
    painter.drawTiledPixmap(rows, bar, QPoint(rows.x() % bar.width(), rows.y() % bar.height()));
}
