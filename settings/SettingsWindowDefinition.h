#pragma once

#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/TextStyle.h"
#include "platform/widgets/UnitTable.h"

#include <QFont>

#include <vector>

// The stored definition of the settings window: every unit with its kind, parent, geometry, style, caption
// and focus rank, in stacking order (the uppermost first among units of one parent; a container's children
// after it).
const std::vector<platform::UnitDefinition>& settingsWindowUnits();

// Title "参数设置", framed, centred on the screen; its client area is what is left of 590 x 359 inside a
// fixed dialog frame of 3 pixels and a title bar of 25.
platform::StoredWindow::Definition settingsWindowDefinition();

// The font of every unit without a style of its own: 12-pixel characters with half-width Latin letters and
// blanks, so that the runs of blanks in the captions leave the room the edit boxes that lie over them need.
QFont settingsDialogFont();

namespace settings_styles {
extern const platform::TextStyle kHeading; // the four group headings: bold italic, green
} // namespace settings_styles
