#pragma once

#include "platform/widgets/PictureBox.h"

// A team's bar: the bar picture repeated downward from the box's top, so a box taller than the picture is
// filled to its bottom edge on the baseline. Every row of the bar picture is the same, so a box up to the
// picture's height shows exactly what a plain picture box would.
class BarBox : public platform::PictureBox {
public:
    BarBox(const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
