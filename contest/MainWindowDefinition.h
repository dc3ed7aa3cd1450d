#pragma once

#include "platform/widgets/TextStyle.h"
#include "platform/widgets/UnitTable.h"

#include <vector>

// The stored definition of the contest screen: every unit with its kind, parent, geometry, pictures,
// label style and caption, in stacking order (the uppermost first among units of one parent; a
// container's children right under it). Its pictures are in the picture folder "contest".
const std::vector<platform::UnitDefinition>& mainWindowUnits();

// The label styles of the contest screen.
namespace contest_styles {
extern const platform::TextStyle kRuleLine;       // the rule line of the chosen type
extern const platform::TextStyle kCountLine;      // how many undrawn questions are left
extern const platform::TextStyle kAnswerText;     // the answer over the answer card
extern const platform::TextStyle kAnswerCardText; // the answer card's own text
extern const platform::TextStyle kCountdown;      // the countdown
extern const platform::TextStyle kQuestionText;   // the question on its card
extern const platform::TextStyle kHeading;        // the line over the card
} // namespace contest_styles
