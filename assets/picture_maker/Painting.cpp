/*
 * Supplies the canvases, gradients, fonts and text shapes that the pictures are composed from.
 * Text is turned into a path first, so it can be centred or stretched by its visible ink and then
 * filled or stroked like any other shape. The functions keep no state of their own; prepare()
 * changes the painter it is given.
 */
#include "assets/picture_maker/Painting.h"

#include <QTransform>

#include <algorithm>

QImage blankPicture(int width, int height, const QColor& fill) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(fill);
    return picture;
}

void prepare(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Without this, drawEllipse would add a thin black outline. Code that needs a pen sets one
    // itself.
    painter.setPen(Qt::NoPen);
}

QLinearGradient verticalGradient(const QRectF& area, const QColor& top, const QColor& bottom) {
    // For an area 65 rows high starting at 0, the stops lie at 0.5 and 64.5, the centres of rows 0
    // and 64.
    QLinearGradient gradient(0, area.top() + 0.5, 0, area.bottom() - 0.5);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QLinearGradient horizontalGradient(const QRectF& area, const QColor& left, const QColor& right) {
    QLinearGradient gradient(area.left() + 0.5, 0, area.right() - 0.5, 0);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    return gradient;
}

QLinearGradient diagonalGradient(const QRectF& area, const QColor& topLeft, const QColor& bottomRight) {
    QLinearGradient gradient(area.topLeft() + QPointF(0.5, 0.5), area.bottomRight() - QPointF(0.5, 0.5));
    gradient.setColorAt(0, topLeft);
    gradient.setColorAt(1, bottomRight);
    return gradient;
}

QColor mix(const QColor& from, const QColor& to, qreal fraction) {
    // Rounds to the nearest value and does not clamp, so fraction has to stay within 0 to 1.
    const auto channel = [fraction](int a, int b) { return qRound(a + (b - a) * fraction); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

QPainterPath roundedBox(const QRectF& box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QFont captionFont(int pixelSize) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // A size in pixels, unlike one in points, does not depend on the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont digitFont(int pixelSize) {
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Black);
    font.setItalic(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont emblemFont(int pixelSize) {
    QFont font = digitFont(pixelSize);
    font.setItalic(false);
    return font;
}

QPainterPath textCentredOn(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Uses the bounds of the ink rather than the font's line height, so glyphs without descenders
    // still look centred.
    return path.translated(centre - path.boundingRect().center());
}

QPainterPath fittedInto(const QPainterPath& path, const QRectF& box) {
    const QRectF ink = path.boundingRect();
    QTransform transform;
    transform.translate(box.left(), box.top());
    transform.scale(box.width() / ink.width(), box.height() / ink.height());
    // Qt applies the last call first: the ink moves to the origin, is scaled, then moves to the
    // box. The ink must have a width and a height, as both are divisors.
    transform.translate(-ink.left(), -ink.top());
    return transform.map(path);
}

void drawCaption(QPainter& painter, const QString& text, int pixelSize, const QRectF& box) {
    const QPainterPath ink = textCentredOn(text, captionFont(pixelSize), box.center());
    // The shadow grows with the text, 2.125 pixels at size 34, but never falls below one.
    const qreal drop = std::max(1.0, pixelSize / 16.0);
    painter.fillPath(ink.translated(drop, drop), QColor(40, 20, 0, 170));
    painter.fillPath(ink, Qt::white);
}

void drawOutlined(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& outline,
                  qreal outlineWidth) {
    painter.strokePath(path, QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, fill);
}
