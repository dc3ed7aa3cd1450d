#pragma once

#include "LazyPicture.h"

#include <QWidget>

namespace platform {

// The client area of a framed window whose stored size includes its frame and title bar: what the frame
// it was designed with (3 pixels on each side, a title bar of 25 pixels) leaves of that size.
QSize clientSizeWithin(const QSize& withFrame);

// A top-level window built from a stored definition: client size, position, border and title. Every
// window of the program closes when Esc is pressed while it is active; no handler deals with keys.
class StoredWindow : public QWidget {
public:
    struct Definition {
        QString title;
        QRect geometry;     // client area: left, top, width, height
        bool border = true; // false: no border, no title bar, no close button
        bool maximised = false;
        bool centred = false; // shown centred on the screen instead of at its stored position
    };

    explicit StoredWindow(const Definition& definition, QWidget* parent = nullptr);

    // A background picture stretched over the whole client area; an empty picture shows the plain
    // background colour.
    void setBackgroundPicture(LazyPicture picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LazyPicture background_;
    Definition definition_;
};

} // namespace platform
