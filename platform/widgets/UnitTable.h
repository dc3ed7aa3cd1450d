#pragma once

#include "platform/widgets/TextStyle.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <typeinfo>
#include <vector>

namespace platform {

// The kinds of unit a stored window is made of.
enum class UnitKind {
    TransparentLabel, // paints only its text: what lies under it shows
    PictureButton,    // a button drawn with pictures, its caption painted into them
    PushButton,       // a standard push button with a caption
    PictureBox,       // a picture cut at its edges, holding nested units
    FeedbackLabel,    // a label that receives the hotkeys' presses
    Label,            // a standard label with a caption
    EditBox,          // a one-line edit box
    MultiLineEditBox, // an edit box of several lines
    GroupBox,         // a framed box with a heading, holding nested units
    Custom,           // made by the row's own `make`
};

// One unit of a stored window. A table of these, in stacking order (the uppermost first among units of
// one parent; a container's children anywhere after it), is the whole stored layout of a window.
struct UnitDefinition {
    QString name{};
    UnitKind kind = UnitKind::Label;
    QString parent{};     // empty: the window itself
    QRect geometry{};     // left, top, width, height within the parent's client area
    QString picture{};    // the box's picture, or the button's first look (a name in the window's picture folder)
    QString secondLook{}; // the picture button's second look
    QString thirdLook{};  // the picture button's third look, shown while it is checked
    const TextStyle* style = nullptr; // the text's face, size, weight, colour and alignment
    QString caption{};
    bool visible = true; // shown when the window is
    int focusOrder = -1; // position in the keyboard focus order; -1 takes no focus from the table
    std::function<QWidget*(QWidget* parent)> make{}; // Custom units only
};

// One lookup of a unit by name, as a window makes it while it builds itself.
struct UnitLookup {
    const QWidget* window = nullptr; // the window whose table was searched
    QString name{};
    const std::type_info* kind = nullptr; // the class asked for
    bool found = false;                   // the table made a unit of that name and that class
};

// Builds a window's units from its table and finds them again by name, with their kind checked.
class WindowUnits {
public:
    // `pictureFolder` is the window's own folder among the drawn pictures (":/pictures/<folder>/").
    WindowUnits(QWidget* window, QString pictureFolder);

    // Makes every unit of `table`, sets its geometry, caption, style and visibility, stacks the units
    // in the table's order and links the focus order.
    void build(const std::vector<UnitDefinition>& table);

    QWidget* widget(const QString& name) const { return units_.value(name); }

    // The unit of that name as the kind the caller expects. A unit that is missing or of another kind stops
    // the program at once, in every build, with the name on the standard error: the window and its table
    // disagree, a fault of the program itself that no operator can mend. Each window looks its units up in
    // buildUnits(), while it is constructed, so the stop comes before the window is shown and before any
    // handler has run or written anything; going on would leave a null unit for a handler to meet later, in
    // the middle of a contest.
    template <typename T> T* get(const QString& name) const {
        QWidget* unit = units_.value(name);
        T* typed = dynamic_cast<T*>(unit);
        noteLookup(UnitLookup{.window = window_, .name = name, .kind = &typeid(T), .found = typed != nullptr}, unit);
        return typed;
    }

    // Tests see every lookup of every window here, as it is made (before a failed one stops the program).
    // Pass an empty function to stop.
    static void setLookupRecorderForTesting(std::function<void(const UnitLookup&)> recorder);

    // The resource path of a picture in the window's folder.
    QString picturePath(const QString& pictureName) const;

private:
    QWidget* make(const UnitDefinition& definition, QWidget* parent) const;
    static void noteLookup(const UnitLookup& lookup, const QWidget* unit);

    QWidget* window_;
    QString pictureFolder_{};
    QHash<QString, QWidget*> units_;
};

} // namespace platform
