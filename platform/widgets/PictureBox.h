#pragma once

#include "platform/widgets/LazyPicture.h"

#include <QPixmap>
#include <QWidget>

namespace platform {

// A box that shows a picture from its top-left corner, cut at its own edges, and holds nested units, each
// drawn only inside the box and above it. Without a picture it paints nothing, so what lies under it shows.
// A picture given by its file is read when it is first drawn or asked for.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(LazyPicture picture, QWidget* parent);

    QPixmap picture() const { return picture_.get(); }
    void setPicture(const QPixmap& picture);
    // Sets the picture from a file's bytes, read only as far as the box's present size shows it; bytes that
    // are no picture leave the box without one.
    void setPictureBytes(const QByteArray& bytes);

signals:
    // The pointer's position within the box and the state of the modifier keys.
    void doubleClicked(int x, int y, int keys);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    LazyPicture picture_;
};

} // namespace platform
