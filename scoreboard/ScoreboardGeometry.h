#pragma once

// Where the scoreboard puts a team's units: pure arithmetic on the fixed layout of the 1024 x 768 board.
// Team k (1 to 10) owns one column; its bar stands on the baseline and grows upward.
namespace scoreboard {

inline constexpr int kBoardWidth = 1024;
inline constexpr int kColumnWidth = 57;      // a bar, a score label and a name label
inline constexpr int kBaseline = 553;        // the red line: every bar ends on the row above it
inline constexpr int kFullScaleHeight = 400; // the bar of a team at the full-scale score
inline constexpr int kScoreLabelOffset = 40; // the score label's top above the bar's top
inline constexpr int kMinusOffset = 32;      // the "-" button right of the "+" button
inline constexpr int kMostTeams = 10;

// The gap between the board's left edge and the first bar and between neighbouring bars for `teams` bars:
// (1024 - 57 x teams) / (teams + 1), truncated toward zero. What is lost to the truncation is left over at
// the right edge.
int gapFor(int teams);

// The left edge of team k's column (its bar, score label, name label and "+" button).
int columnLeft(int gap, int team);

// The height of the bar of `score` when `fullScale` is drawn 400 pixels high: score x 400 / fullScale in
// double precision, truncated toward zero. A full scale of 0 gives 0 for every score. A height beyond what
// a widget can have is held at that limit.
int barHeight(int score, int fullScale);

// The bar's top for a bar of that height: it ends on the row above the baseline.
int barTop(int height);

// The score label's top over a bar whose top is `barTop`.
int scoreLabelTop(int barTop);

// The "-" button's left beside the "+" button at `plusLeft`.
int minusLeft(int plusLeft);

} // namespace scoreboard
