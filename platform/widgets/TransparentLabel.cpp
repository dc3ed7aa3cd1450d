#include "TransparentLabel.h"

#include "Fonts.h"

#include <QPainter>

namespace platform {

TransparentLabel::TransparentLabel(const Style& style, QWidget* parent)
    : QWidget(parent), style_(style), points_(style.points) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TransparentLabel::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TransparentLabel::setFontSize(int points) {
    points_ = points;
    update();
}

QFont TransparentLabel::drawnFont() const {
    return designedFont(style_.face, points_ > 0 ? points_ : style_.points, style_.weight);
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(drawnFont());
    painter.setPen(style_.colour);
    // Centred one-line labels are centred both ways; the others start at their top edge.
    Qt::Alignment alignment = style_.alignment;
    alignment |= (style_.alignment & Qt::AlignHCenter) && !style_.wordWrap ? Qt::AlignVCenter : Qt::AlignTop;
    int flags = static_cast<int>(alignment);
    if (style_.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, caption_);
}

} // namespace platform
