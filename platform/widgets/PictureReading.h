#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace platform {

// Pictures read from a file's bytes straight at the size they are shown at. A JPEG is decoded at that size,
// so a picture of any size shows, in memory the size of what is shown. Bytes that are no picture give a
// null image.

// The whole picture stretched or shrunk to `size` in both directions.
QImage readPictureScaled(const QByteArray& bytes, const QSize& size);

// The part of the picture that lies in `area`, cut at the picture's own edges.
QImage readPictureClipped(const QByteArray& bytes, const QRect& area);

} // namespace platform
