#pragma once

// Small drawing helpers shared by all the pictures that picture-maker draws.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

// An opaque picture of the given size, filled with one colour.
QImage blankPicture(int width, int height, const QColor& fill);

// Turns on the antialiasing that every picture is drawn with.
void prepare(QPainter& painter);

// Gradients whose end stops sit on the centres of the first and last pixel rows or columns of the area, so the
// first and last rows (or columns) hold exactly the end colours.
QLinearGradient verticalGradient(const QRectF& area, const QColor& top, const QColor& bottom);
QLinearGradient horizontalGradient(const QRectF& area, const QColor& left, const QColor& right);
QLinearGradient diagonalGradient(const QRectF& area, const QColor& topLeft, const QColor& bottomRight);

// The colour a fraction of the way from one colour to another.
QColor mix(const QColor& from, const QColor& to, qreal fraction);

QPainterPath roundedBox(const QRectF& box, qreal radius);

// Bold CJK face used for every caption.
QFont captionFont(int pixelSize);
// Heavy italic face used for the digits of the risk-value badges.
QFont digitFont(int pixelSize);
// Heavy upright face used for question-mark emblems.
QFont emblemFont(int pixelSize);

// The outline of a text, moved so that the middle of its ink lies on the given point.
QPainterPath textCentredOn(const QString& text, const QFont& font, QPointF centre);
// A path stretched so that its ink fills the box exactly.
QPainterPath fittedInto(const QPainterPath& path, const QRectF& box);

// White caption with a dark drop shadow, its ink centred in the box.
void drawCaption(QPainter& painter, const QString& text, int pixelSize, const QRectF& box);
// Fills a path over a wider stroke of the outline colour, so the outline shows around every stroke of the text.
void drawOutlined(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& outline,
                  qreal outlineWidth);
