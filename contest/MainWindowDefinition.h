#pragma once

#include "widgets/TransparentLabel.h"

#include <QRect>
#include <QString>

#include <vector>

// The stored definition of the contest screen: every unit with its kind, parent, geometry, pictures,
// label style and caption, in stacking order (the uppermost first among units of one parent; a
// container's children right under it).
enum class UnitKind { TransparentLabel, PictureButton, PushButton, PictureBox, FeedbackLabel };

struct UnitDefinition {
    QString name;
    UnitKind kind;
    QString parent; // empty: the window itself
    QRect geometry; // left, top, width, height within the parent's client area
    QString picture;    // the box's picture, or the button's first look (resource name)
    QString secondLook; // the button's second look
    int labelStyle = 0; // transparent labels: the number of their style
    QString caption;
    QString thirdLook; // the type buttons hold their first look again as a third
};

const std::vector<UnitDefinition>& mainWindowUnits();

// The seven label styles of the contest screen, by number.
platform::TransparentLabel::Style mainWindowLabelStyle(int number);

// Resource path of a picture drawn for the windows.
QString picturePath(const QString& name);
