/*
 * Supplies the contest screen's layout as data: one row per unit, a style for each label number
 * and a resource path for each picture name. Rows hold only keys, a style number and bare picture
 * names, which mainWindowLabelStyle and picturePath turn into something usable. Parents are named
 * by text, and a parent that is itself a unit comes before its children.
 */
#include "MainWindowDefinition.h"

namespace {
using K = UnitKind;

// A child's rectangle counts from its parent's corner: 透明标签4 at (47, 49) in 答案背景 at (254, 185)
// lands at (301, 234), one pixel left of 透明标签5, which sits on the window itself. Moving that card
// therefore leaves 透明标签5 behind unless its row changes too.
std::vector<UnitDefinition> buildUnits() {
    const QString window;
    // Fields are positional, so a row must fill the earlier ones to reach a later one: the three
    // type buttons pass 0 and {} for style and caption only to get to their last picture name.
    return {
        {"透明标签7", K::TransparentLabel, window, {280, 157, 552, 32}, {}, {}, 1},
        {"超级按钮7", K::PictureButton, window, {127, 684, 90, 40}, "tool_settings_1", "tool_settings_2"},
        {"超级按钮5", K::PictureButton, window, {127, 630, 90, 40}, "tool_scores_1", "tool_scores_2"},
        {"按钮1", K::PushButton, window, {480, 144, 0, 8}},
        {"图片框7", K::PictureBox, window, {0, 0, 1024, 125}},
        {"透明标签6", K::TransparentLabel, window, {16, 736, 208, 16}, {}, {}, 2},
        {"标签20", K::FeedbackLabel, window, {-24, 328, 16, 16}},
        {"透明标签5", K::TransparentLabel, window, {302, 234, 679, 384}, {}, {}, 3},
        {"答案背景", K::PictureBox, window, {254, 185, 752, 472}, "answer_card"},
        {"透明标签4", K::TransparentLabel, "答案背景", {47, 49, 679, 384}, {}, {}, 4},
        {"图片框12", K::PictureBox, "答案背景", {78, -124, 151, 122}, "corner_compulsory"},
        {"图片框11", K::PictureBox, "图片框12", {-520, -128, 151, 122}, "corner_quick"},
        {"图片框10", K::PictureBox, "图片框11", {-648, -120, 151, 122}, "corner_risk"},
        {"分值按钮3", K::PictureButton, window, {747, 321, 204, 191}, "badge_30_1", "badge_30_2"},
        {"分值按钮2", K::PictureButton, window, {529, 321, 204, 191}, "badge_20_1", "badge_20_2"},
        {"分值按钮1", K::PictureButton, window, {312, 321, 204, 191}, "badge_10_1", "badge_10_2"},
        {"图片框4", K::PictureBox, window, {9, 165, 224, 127}, "countdown_box"},
        {"透明标签3", K::TransparentLabel, "图片框4", {15, 18, 192, 80}, {}, {}, 5, "0"},
        {"超级按钮9", K::PictureButton, window, {658, 675, 210, 60}, "action_answer_1", "action_answer_2"},
        {"超级按钮8", K::PictureButton, window, {402, 675, 210, 60}, "action_draw_1", "action_draw_2"},
        {"问题背景", K::PictureBox, window, {253, 183, 752, 472}, "question_card"},
        {"透明标签2", K::TransparentLabel, "问题背景", {47, 49, 679, 384}, {}, {}, 6},
        {"图片框", K::PictureBox, "问题背景", {598, 12, 151, 122}, "card_corner"},
        {"图片框6", K::PictureBox, "图片框", {-520, -128, 151, 122}, "corner_quick"},
        {"图片框5", K::PictureBox, "图片框6", {-648, -120, 151, 122}, "corner_risk"},
        {"图片框1", K::PictureBox, "问题背景", {78, -124, 151, 122}, "corner_compulsory"},
        {"图片框2", K::PictureBox, "图片框1", {-520, -128, 151, 122}, "corner_quick"},
        {"图片框3", K::PictureBox, "图片框2", {-648, -120, 151, 122}, "corner_risk"},
        {"透明标签1", K::TransparentLabel, window, {270, 134, 728, 56}, {}, {}, 7},
        {"超级按钮6", K::PictureButton, window, {23, 684, 90, 40}, "tool_bank_1", "tool_bank_2"},
        {"超级按钮4", K::PictureButton, window, {23, 630, 90, 40}, "tool_timer_1", "tool_timer_2"},
        {"超级按钮3", K::PictureButton, window, {30, 431, 180, 68}, "type_quick_1", "type_quick_2", 0, {}, "type_quick_1"},
        {"超级按钮2", K::PictureButton, window, {30, 523, 180, 68}, "type_risk_1", "type_risk_2", 0, {}, "type_risk_1"},
        {"超级按钮1", K::PictureButton, window, {30, 337, 180, 68}, "type_compulsory_1", "type_compulsory_2", 0, {}, "type_compulsory_1"},
    };
}
} // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<UnitDefinition>& mainWindowUnits() {
    static const std::vector<UnitDefinition> units = buildUnits();
    return units;
}

// Numbers 1 to 7 match the label rows of the table; any other number gets a default Style. The
// last flag is true for 3, 4 and 6, the styles of the three 679 by 384 text labels.
platform::TransparentLabel::Style mainWindowLabelStyle(int number) {
    using Style = platform::TransparentLabel::Style;
    const QColor black(0, 0, 0);
    switch (number) {
    case 1: return Style{QString(), 15, 400, black, Qt::AlignLeft, false};
    case 2: return Style{QString(), 9, 400, black, Qt::AlignHCenter, false};
    case 3: return Style{"宋体", 38, 700, black, Qt::AlignLeft, true};
    case 4: return Style{"宋体", 35, 700, black, Qt::AlignLeft, true};
    case 5: return Style{"Arial Black", 60, 700, QColor(255, 0, 0), Qt::AlignHCenter, false};
    case 6: return Style{"宋体", 26, 700, black, Qt::AlignLeft, true};
    case 7: return Style{"黑体", 23, 400, black, Qt::AlignHCenter, false};
    default: return Style{};
    }
}

// "answer_card" gives ":/pictures/contest/answer_card.jpg". An empty name still yields a path, so
// the result cannot tell that a unit has no picture.
QString picturePath(const QString& name) {
    return QStringLiteral(":/pictures/contest/%1.jpg").arg(name);
}
