#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The faces the windows were designed with, drawn with the faces this desktop has: "宋体" with
// Noto Serif CJK SC, "黑体" with Noto Sans CJK SC, "Arial Black" with Lato Black. An empty face is the
// system's default face for Chinese text.
QString familyFor(const QString& designedFace);

// A font of the designed face at `points` points, drawn with a character height of round(points * 4 / 3)
// pixels whatever the screen's resolution, with the given weight (400 normal, 700 bold).
QFont designedFont(const QString& designedFace, int points, int weight, bool italic = false);

// The character height in pixels of a size in points, held at the ends of the integer range.
int pixelHeightForPoints(int points);

} // namespace platform
