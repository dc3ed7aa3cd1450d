#pragma once

#include <QByteArray>
#include <QImage>

// Encodes a picture as a baseline JPEG with full-resolution colour (no chroma subsampling). Qt's own writer always
// halves the colour resolution, which smears the one-pixel lines and edges the pictures rely on.
QByteArray encodeJpeg(const QImage& picture, int quality);
