#pragma once

#include "core/BoundedArray.h"

#include <QString>

// The state that outlives every window. Every value starts as 0 or the empty text; none is read from a
// file at start-up.

// The scoreboard's teams, slot k for team k (the k-th row of 分数 in id order).
inline BoundedArray<int, 10> 队伍分数;
inline BoundedArray<QString, 10> 队伍名称;

// The scoreboard's last load: number of teams, gap between bars, full-scale score.
inline int 队伍数 = 0;
inline int 间距 = 0;
inline int 最高分 = 0;

// What the next draw takes: the question type and, for risk questions, the point value.
inline QString 当前题型;
inline int 风险分值 = 0;

// The last draw: undrawn questions found before the pick, and the drawn question's fields.
inline int 未抽题数 = 0;
inline QString 抽中题目;
inline QString 抽中答案;
inline QString 抽中限时;

// The ids that the ten hotkey registrations returned.
inline int 热键10分 = 0;
inline int 热键20分 = 0;
inline int 热键30分 = 0;
inline int 热键出题 = 0;
inline int 热键封面 = 0;
inline int 热键必答 = 0;
inline int 热键答案 = 0;
inline int 热键抢答 = 0;
inline int 热键风险 = 0;
inline int 热键计时 = 0;
