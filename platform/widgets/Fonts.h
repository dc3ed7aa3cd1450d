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

// Starts reading the desktop's list of fonts on a worker thread. The first text a window draws waits for
// that list, and reading it takes longer than anything else before the first frame; started as soon as the
// application object stands, it is read while the window is built and shown. Once only, GUI thread.
void startReadingFontList();

// The character height in pixels of a size in points, held at the ends of the integer range.
int pixelHeightForPoints(int points);

} // namespace platform
