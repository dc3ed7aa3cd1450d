#include "platform/widgets/TransparentLabel.h"

#include "platform/widgets/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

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
    const bool asked = points_ > 0 && points_ != style_.points;
    QFont font = designedFont(style_.face, asked ? points_ : style_.points, style_.weight);
    // A size asked for that is too large for the label (the settings file may hold any number) draws at the
    // largest size at which one line fits the label, never cut to a sliver. The stored sizes stay as designed.
    if (asked && height() > 0) {
        QFont reference = font;
        reference.setPixelSize(100);
        const double lineAt100 = QFontMetricsF(reference).height();
        const int largest = std::max(1, static_cast<int>(height() * 100.0 / lineAt100));
        if (lineAt100 > 0 && font.pixelSize() > largest)
            font.setPixelSize(largest);
    }
    return font;
}

// Wrapped lines one character height apart, cut off at the bottom edge. Each line's own box is centred on
// its row, so the glyphs stand where the designed face would put them.
void TransparentLabel::paintLinesAtCharacterHeight(QPainter& painter) const {
    const QFont font = drawnFont();
    const qreal pitch = font.pixelSize();
    QTextOption option(style_.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout(caption_, font);
    layout.setTextOption(option);
    qreal top = (pitch - QFontMetricsF(font).height()) / 2;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, top));
        top += pitch;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(drawnFont());
    painter.setPen(style_.colour);
    if (style_.wordWrap && style_.linesAtCharacterHeight) {
        paintLinesAtCharacterHeight(painter);
        return;
    }
    // Centred one-line labels are centred both ways; the others start at their top edge.
    Qt::Alignment alignment = style_.alignment;
    alignment |= (style_.alignment & Qt::AlignHCenter) && !style_.wordWrap ? Qt::AlignVCenter : Qt::AlignTop;
    int flags = static_cast<int>(alignment);
    if (style_.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, caption_);
}

} // namespace platform
