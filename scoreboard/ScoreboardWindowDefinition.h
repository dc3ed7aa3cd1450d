#pragma once

#include "platform/widgets/TextStyle.h"
#include "platform/widgets/UnitTable.h"

#include <vector>

// The stored definition of the scoreboard: every unit with its kind, geometry, picture, label style,
// caption, start visibility and focus order, in stacking order (the uppermost first). Its pictures are in
// the picture folder "scoreboard". The per-team units are placed anew by the redraw before they are first
// shown; their stored places are never seen.
const std::vector<platform::UnitDefinition>& scoreboardUnits();

// The label styles of the scoreboard.
namespace scoreboard_styles {
extern const platform::TextStyle kScore; // a team's score over its bar
extern const platform::TextStyle kName;  // a team's name under its buttons, one character per line
} // namespace scoreboard_styles
