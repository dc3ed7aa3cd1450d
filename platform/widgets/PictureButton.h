#pragma once

#include "platform/widgets/LazyPicture.h"

#include <QAbstractButton>
#include <QPixmap>

namespace platform {

// A button that shows pictures instead of text: the first look at rest, the second while the pointer is
// over it or it is held down. Its caption is painted into the pictures. A picture larger than the button
// is cut at the button's right and bottom edges. Each look is read when it is first shown.
class PictureButton : public QAbstractButton {
public:
    PictureButton(LazyPicture firstLook, LazyPicture secondLook, QWidget* parent);

    // A third look, shown while the button is checked; the type buttons hold their first look again.
    void setThirdLook(LazyPicture picture) { thirdLook_ = std::move(picture); }

    bool showsSecondLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return size(); }

private:
    LazyPicture firstLook_;
    LazyPicture secondLook_;
    LazyPicture thirdLook_;
    bool hovered_ = false;
};

} // namespace platform
