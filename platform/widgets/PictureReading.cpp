#include "platform/widgets/PictureReading.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {
// A reader over the bytes; the buffer must outlive it.
bool openReader(QBuffer& buffer, QImageReader& reader, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    reader.setDevice(&buffer);
    return reader.canRead();
}
} // namespace

QImage readPictureScaled(const QByteArray& bytes, const QSize& size) {
    QBuffer buffer;
    QImageReader reader;
    if (size.isEmpty() || !openReader(buffer, reader, bytes))
        return {};
    reader.setScaledSize(size);
    return reader.read();
}

QImage readPictureClipped(const QByteArray& bytes, const QRect& area) {
    QBuffer buffer;
    QImageReader reader;
    if (area.isEmpty() || !openReader(buffer, reader, bytes))
        return {};
    const QSize whole = reader.size();
    if (!whole.isValid())
        return reader.read().copy(area); // a format that does not tell its size before it is read
    const QRect shown = area & QRect(QPoint(0, 0), whole);
    if (shown.isEmpty())
        return {};
    reader.setClipRect(shown);
    return reader.read();
}

} // namespace platform
