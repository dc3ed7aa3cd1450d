#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace platform {

// A button that shows pictures instead of text: the first look at rest, the second while the pointer is
// over it or it is held down. Its caption is painted into the pictures. A picture larger than the button
// is cut at the button's right and bottom edges.
class PictureButton : public QAbstractButton {
public:
    PictureButton(const QPixmap& firstLook, const QPixmap& secondLook, QWidget* parent);

    // A third look, shown while the button is checked; the type buttons hold their first look again.
    void setThirdLook(const QPixmap& picture) { thirdLook_ = picture; }

    bool showsSecondLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return size(); }

private:
    QPixmap firstLook_;
    QPixmap secondLook_;
    QPixmap thirdLook_;
    bool hovered_ = false;
};

} // namespace platform
