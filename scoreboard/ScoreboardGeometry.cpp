#include "scoreboard/ScoreboardGeometry.h"

#include <algorithm>
#include <cmath>

namespace scoreboard {

namespace {
// The largest width or height a widget can take (Qt's QWIDGETSIZE_MAX); held here so that the bar's top
// stays an ordinary integer whatever the score.
constexpr double kLargestHeight = 16777215.0;
} // namespace

int gapFor(int teams) {
    return static_cast<int>(std::trunc((kBoardWidth - double(kColumnWidth) * teams) / (teams + 1.0)));
}

int columnLeft(int gap, int team) {
    return gap * team + kColumnWidth * (team - 1);
}

int barHeight(int score, int fullScale) {
    if (fullScale == 0)
        return 0;
    const double height = std::trunc(double(score) * kFullScaleHeight / fullScale);
    return static_cast<int>(std::clamp(height, -kLargestHeight, kLargestHeight));
}

int barTop(int height) {
    return kBaseline - height;
}

int scoreLabelTop(int barTop) {
    return barTop - kScoreLabelOffset;
}

int minusLeft(int plusLeft) {
    return plusLeft + kMinusOffset;
}

} // namespace scoreboard
