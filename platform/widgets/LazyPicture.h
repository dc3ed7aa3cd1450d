#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// A picture named by its file and read the first time it is asked for. A window holds many pictures that
// show only later (a button's second look, units hidden at start), and reading each one when the window is
// built would keep the window from its first frame.
class LazyPicture {
public:
    LazyPicture() = default;
    // A picture already at hand.
    LazyPicture(QPixmap picture) : picture_(std::move(picture)) {}

    // The picture in the file at `path`; an empty path is no picture.
    static LazyPicture fromFile(QString path) {
        LazyPicture picture;
        picture.path_ = std::move(path);
        picture.read_ = picture.path_.isEmpty();
        return picture;
    }

    // The picture, read now if it has not been; a file that is no picture gives a null one.
    const QPixmap& get() const {
        if (!read_) {
            picture_ = QPixmap(path_);
            read_ = true;
        }
        return picture_;
    }

private:
    QString path_;
    mutable QPixmap picture_;
    mutable bool read_ = true;
};

} // namespace platform
