#pragma once

#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

namespace platform {

// A picture read the first time it is asked for, or read on a worker thread from the moment it is named. A
// window holds many pictures that show only later (a button's second look, units hidden at start): reading
// each one when the window is built would keep the window from its first frame. The pictures of that frame
// are read side by side on worker threads while the window is built and shown, instead of one after the
// other when it is first drawn.
class LazyPicture {
public:
    enum class Reading {
        WhenDrawn,  // read on the GUI thread when first asked for
        StartedNow, // started on a worker thread at once; asking for it waits for it
    };

    LazyPicture() = default;
    // A picture already at hand.
    LazyPicture(QPixmap picture) : picture_(std::move(picture)) {}

    // The picture in the file at `path`; an empty path is no picture.
    static LazyPicture fromFile(const QString& path, Reading reading = Reading::WhenDrawn);
    // The picture `read` gives; it runs once, on a worker thread when started now.
    static LazyPicture fromReading(std::function<QImage()> read, Reading reading);

    // The picture, read now if it has not been; a file that is no picture gives a null one. GUI thread only.
    const QPixmap& get() const;

private:
    mutable QPixmap picture_;
    mutable std::function<QImage()> read_; // set while nothing has been read or started
    mutable QFuture<QImage> started_;      // valid while a worker's reading has not been taken
};

} // namespace platform
