/*
 * Paints a one-line caption by its measured ink: inkRows draws the text off screen to find its
 * first and last inked rows, and paintEvent derives the baseline from them. The measure is kept
 * until the font or text changes, so other repaints skip the extra drawing.
 */
#include "platform/widgets/GlyphCentredLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace platform {

GlyphCentredLabel::InkRows GlyphCentredLabel::inkRows() const {
    if (measured_ && measuredFont_ == font() && measuredText_ == text())
        return ink_;
    // Drawn once to see: the face's hinting moves the glyphs' edges by parts of a pixel from their outlines.
    const QFontMetrics metrics(font());
    // The spare rows and side margins catch strokes that reach past the font's metrics; ink
    // outside the image would go unmeasured.
    const int above = metrics.ascent() + 4;
    const int margin = metrics.height();
    QImage image(metrics.horizontalAdvance(text()) + 2 * margin, above + metrics.descent() + 4, QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, above), text());
    }
    ink_ = {};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = row[x] != 0;
        if (!inked)
            continue;
        // The first inked row alone sets the top, while every inked row moves the bottom, which
        // ends at the last.
        if (!ink_.any)
            ink_.top = y - above;
        ink_.bottom = y - above;
        ink_.any = true;
    }
    measured_ = true;
    measuredFont_ = font();
    measuredText_ = text();
    return ink_;
}

void GlyphCentredLabel::paintEvent(QPaintEvent* event) {
    const QString caption = text();
    if (caption.isEmpty() || wordWrap() || caption.contains(QLatin1Char('\n')) || textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(caption))) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect box = contentsRect();
    // In a box 20 high from row 0, ink from -12 to 2 is 15 rows, so the baseline is (20 - 15) / 2
    // + 12 = 14 and the ink fills rows 2 to 16.
    const InkRows ink = inkRows();
    if (!ink.any)
        return;
    // The rows of ink centred in the box; an odd row left over goes below.
    const int baseline = box.top() + (box.height() - (ink.bottom - ink.top + 1)) / 2 - ink.top;

    const int advance = QFontMetrics(font()).horizontalAdvance(caption);
    // QRect::right() is the last column inside the box, hence the 1 added for right alignment.
    int x = box.left();
    if (alignment() & Qt::AlignHCenter)
        x += (box.width() - advance) / 2;
    else if (alignment() & Qt::AlignRight)
        x = box.right() + 1 - advance;

    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPoint(x, baseline), caption);
}

} // namespace platform
