/*
 * Turns a window's table of rows into live widgets in three passes: the first creates and places
 * them, the second stacks them, the third links the focus order. Each widget enters a map by name
 * as it is made; that map resolves parents during the first pass, serves the later two and answers
 * lookups afterwards, so building has to come before any lookup. A typed lookup reports to one
 * recorder shared by all windows, then ends the program if the name or class does not match.
 */
#include "platform/widgets/UnitTable.h"

#include "platform/widgets/FeedbackLabel.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GlyphCentredLabel.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TransparentLabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace platform {

namespace {
// The recorder lives inside the function, so it exists from the first call on, and the reference
// lets the setter replace it in place. It starts empty, which tests as false.
std::function<void(const UnitLookup&)>& lookupRecorder() {
    static std::function<void(const UnitLookup&)> recorder;
    return recorder;
}

// A null style leaves the widget with the font and palette it already has.
void applyStyle(QWidget* widget, const TextStyle* style) {
    if (!style)
        return;
    widget->setFont(designedFont(style->face, style->points, style->weight, style->italic));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style->colour);
    widget->setPalette(palette);
}
} // namespace

WindowUnits::WindowUnits(QWidget* window, QString pictureFolder)
    : window_(window), pictureFolder_(std::move(pictureFolder)) {}

QString WindowUnits::picturePath(const QString& pictureName) const {
    // Both names are filled in by one call, so a "%2" inside the folder name would not be replaced
    // in turn. Folder "main" and picture "start" give ":/pictures/main/start.jpg".
    return QStringLiteral(":/pictures/%1/%2.jpg").arg(pictureFolder_, pictureName);
}

QWidget* WindowUnits::make(const UnitDefinition& d, QWidget* parent) const {
    // The look a unit shows at start is read at once on a worker thread, beside the others; the looks it
    // shows only later are read when first drawn.
    const auto picture = [this](const QString& name, LazyPicture::Reading reading = LazyPicture::Reading::WhenDrawn) {
        return LazyPicture::fromFile(name.isEmpty() ? QString() : picturePath(name), reading);
    };
    // A unit that starts hidden puts off even its first look until it is drawn.
    const LazyPicture::Reading atStart = d.visible ? LazyPicture::Reading::StartedNow : LazyPicture::Reading::WhenDrawn;
    switch (d.kind) {
    case UnitKind::TransparentLabel: {
        // Without a style the label takes the defaults of TextStyle: 9 points, weight 400, black,
        // left-aligned.
        auto* label = new TransparentLabel(d.style ? *d.style : TextStyle{}, parent);
        label->setCaption(d.caption);
        return label;
    }
    case UnitKind::PictureButton: {
        auto* button = new PictureButton(picture(d.picture, atStart), picture(d.secondLook), parent);
        // The third look is set only when the row names one, so the button is never handed an
        // empty picture for it.
        if (!d.thirdLook.isEmpty())
            button->setThirdLook(picture(d.thirdLook));
        return button;
    }
    case UnitKind::PushButton: {
        auto* button = new QPushButton(d.caption, parent);
        // A button is pressed by the pointer, Space or its own shortcut; Enter in another unit never
        // presses it (the dialogs' grid and edit boxes take Enter for themselves).
        button->setAutoDefault(false);
        applyStyle(button, d.style);
        return button;
    }
    case UnitKind::PictureBox:
        return new PictureBox(picture(d.picture, atStart), parent);
    case UnitKind::FeedbackLabel:
        return new FeedbackLabel(parent);
    case UnitKind::Label: {
        auto* label = d.style && d.style->glyphsCentred ? new GlyphCentredLabel(d.caption, parent)
                                                        : new QLabel(d.caption, parent);
        if (d.style) {
            label->setAlignment(d.style->alignment);
            label->setWordWrap(d.style->wordWrap);
        }
        applyStyle(label, d.style);
        return label;
    }
    case UnitKind::EditBox: {
        auto* edit = new QLineEdit(d.caption, parent);
        applyStyle(edit, d.style);
        return edit;
    }
    case UnitKind::MultiLineEditBox: {
        auto* edit = new QPlainTextEdit(d.caption, parent);
        // Tab moves on to the next unit, as it does from every other edit box; it types no tab character.
        edit->setTabChangesFocus(true);
        applyStyle(edit, d.style);
        return edit;
    }
    case UnitKind::GroupBox: {
        auto* group = new QGroupBox(d.caption, parent);
        applyStyle(group, d.style);
        return group;
    }
    case UnitKind::Custom:
        // The assertion is compiled out of release builds, where a row without its function gets a
        // plain empty widget instead.
        Q_ASSERT_X(d.make, "WindowUnits::build", "a custom unit needs its make function");
        return d.make ? d.make(parent) : new QWidget(parent);
    }
    // Reached only by a value outside the enumeration, since every kind returns from its own case.
    return new QWidget(parent);
}

void WindowUnits::build(const std::vector<UnitDefinition>& table) {
    for (const UnitDefinition& d : table) {
        // A parent is found only if its row came earlier, because the map holds just the rows made
        // so far; an unknown name gives null.
        QWidget* parent = d.parent.isEmpty() ? window_ : units_.value(d.parent);
        Q_ASSERT_X(parent, "WindowUnits::build", "a unit's parent must come before it in the table");
        if (!parent)
            parent = window_;
        QWidget* widget = make(d, parent);
        widget->setObjectName(d.name);
        widget->setGeometry(d.geometry);
        // An explicit hide is needed: a child that was never hidden would appear together with its
        // parent.
        if (!d.visible)
            widget->hide();
        units_.insert(d.name, widget);
    }
    // Later raises end up higher: raising from the bottom of the table up leaves the table's order.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        units_.value(it->name)->raise();

    std::vector<const UnitDefinition*> focusable;
    for (const UnitDefinition& d : table)
        if (d.focusOrder >= 0)
            focusable.push_back(&d);
    // The sort is stable, so rows with equal focus orders keep their table order. Orders 2, -1, 0
    // leave two rows, visited as 0 then 2.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const UnitDefinition* a, const UnitDefinition* b) { return a->focusOrder < b->focusOrder; });
    // Each unit is linked to the one before it, so the pairs have to be set from first to last to
    // form one chain.
    for (std::size_t i = 0; i < focusable.size(); ++i) {
        QWidget* unit = units_.value(focusable[i]->name);
        unit->setFocusPolicy(Qt::StrongFocus);
        if (i > 0)
            QWidget::setTabOrder(units_.value(focusable[i - 1]->name), unit);
    }
}

void WindowUnits::setLookupRecorderForTesting(std::function<void(const UnitLookup&)> recorder) {
    lookupRecorder() = std::move(recorder);
}

void WindowUnits::noteLookup(const UnitLookup& lookup, const QWidget* unit) {
    // The recorder runs ahead of the check below, so failed lookups reach it too.
    if (lookupRecorder())
        lookupRecorder()(lookup);
    if (lookup.found)
        return;
    // A lookup that failed with a unit in hand means the cast to the asked class failed; a null
    // unit means the name is not in the map.
    const QByteArray message = unit ? QStringLiteral("unit %1 is not of the kind asked for (%2)")
                                          .arg(lookup.name, QString::fromLatin1(lookup.kind->name()))
                                          .toUtf8()
                                    : QStringLiteral("no unit named %1").arg(lookup.name).toUtf8();
    // The text goes through "%s" so that a percent sign in a unit's name is not read as a format.
    qFatal("%s", message.constData());
}

} // namespace platform
