/*
 * Holds a picture at hand, a function still to run, or a worker's pending result. The first get()
 * turns either source into the pixmap and drops it, so later calls return the same pixmap without
 * reading again.
 */
#include "platform/widgets/LazyPicture.h"

#include <QtConcurrent/QtConcurrentRun>

namespace platform {

LazyPicture LazyPicture::fromFile(const QString& path, Reading reading) {
    if (path.isEmpty())
        return {};
    return fromReading([path] { return QImage(path); }, reading);
}

LazyPicture LazyPicture::fromReading(std::function<QImage()> read, Reading reading) {
    LazyPicture picture;
    if (reading == Reading::StartedNow)
        picture.started_ = QtConcurrent::run(std::move(read));
    else
        picture.read_ = std::move(read);
    return picture;
}

const QPixmap& LazyPicture::get() const {
    // Workers yield a QImage because the QPixmap is made here, on the GUI thread.
    if (started_.isValid()) {
        // Waits for the worker; one that has not begun yet is run here instead.
        picture_ = QPixmap::fromImage(started_.result());
        started_ = {};
    } else if (read_) {
        picture_ = QPixmap::fromImage(read_());
        read_ = nullptr;
    }
    return picture_;
}

} // namespace platform
