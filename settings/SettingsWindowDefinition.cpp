/*
 * Supplies the fixed data from which the settings window is built: the window's frame and size,
 * its default font, and a table with one row per control. The window's constructor passes the
 * definition to its base class first, then sets the font, then has its unit builder turn the table
 * into widgets. The builder looks the widgets up again by name and expected widget type, so a
 * row's name and kind must change together with that lookup. Positions are in pixels and count
 * from the parent's corner when a row names a parent, otherwise from the window's.
 */
#include "settings/SettingsWindowDefinition.h"

using platform::TextStyle;
using K = platform::UnitKind;

namespace settings_styles {
// The header's extern declaration has to be seen before this definition: a namespace-scope const
// is otherwise local to its own source file. Table rows keep this object's address, not a copy, so
// it must live as long as they do.
const TextStyle kHeading{.points = 15,
                         .weight = 700,
                         .italic = true,
                         .colour = QColor(0x00, 0x80, 0x00),
                         .alignment = Qt::AlignLeft | Qt::AlignVCenter};
} // namespace settings_styles

using namespace settings_styles;

namespace {
constexpr int kFrameWidth = 3;
constexpr int kTitleBarHeight = 25;
// The outer size includes the frame and title bar, so controls must fit in the smaller client area
// worked out below.
constexpr int kOuterWidth = 590;
constexpr int kOuterHeight = 359;
} // namespace

// The frame counts twice on each axis and the title bar once: 590 - 2 * 3 = 584 wide and 359 - 25
// - 2 * 3 = 328 high. The lowest group boxes end at 238 + 74 = 312 and 15 + 297 = 312, which
// leaves 16 pixels beneath them.
platform::StoredWindow::Definition settingsWindowDefinition() {
    return {.title = QStringLiteral("参数设置"),
            .geometry = QRect(50, 50, kOuterWidth - 2 * kFrameWidth, kOuterHeight - kTitleBarHeight - 2 * kFrameWidth),
            .border = true,
            .centred = true};
}

QFont settingsDialogFont() {
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    // Set in pixels, not points, so the text keeps step with the pixel geometry at any screen
    // resolution. In 标签5 a blank is 6 wide and a Chinese character 12, so the gap between its two
    // captions runs from 8 + 6 + 48 = 62 to 62 + 12 * 6 = 134, and 编辑框1 fits there at 70 to 123.
    font.setPixelSize(12);
    return font;
}

// Focus ranks: the four value boxes first, then the two path boxes, then the seven buttons; within a rank
// the order of the table.
const std::vector<platform::UnitDefinition>& settingsWindowUnits() {
    // Built once, on the first call. Row order matters: an edit box that lies over a label's
    // blanks comes before that label, so that it is stacked above it. The start-up code fills
    // 编辑框1, 编辑框2 and 编辑框3 but not 编辑框4, whose initial score is the caption given here.
    static const std::vector<platform::UnitDefinition> units = {
        // The title picture.
        {.name = "标签1",
         .kind = K::Label,
         .geometry = {24, 1, 136, 40},
         .style = &kHeading,
         .caption = "设置标题图片"},
        {.name = "分组框1", .kind = K::GroupBox, .geometry = {16, 14, 344, 90}},
        {.name = "标签2",
         .kind = K::Label,
         .parent = "分组框1",
         .geometry = {7, 18, 249, 32},
         .caption = " 图片须为JPG格式，尺寸为1024像素×125像素"},
        {.name = "路径编辑框",
         .kind = K::EditBox,
         .parent = "分组框1",
         .geometry = {11, 52, 165, 23},
         .focusOrder = 20},
        {.name = "按钮1",
         .kind = K::PushButton,
         .parent = "分组框1",
         .geometry = {187, 49, 64, 28},
         .caption = "浏览图片",
         .focusOrder = 21},
        {.name = "按钮2",
         .kind = K::PushButton,
         .parent = "分组框1",
         .geometry = {265, 49, 64, 28},
         .caption = "确  定",
         .focusOrder = 21},

        // The cover picture.
        {.name = "标签4",
         .kind = K::Label,
         .geometry = {24, 111, 136, 40},
         .style = &kHeading,
         .caption = "设置赛前图片"},
        {.name = "分组框2", .kind = K::GroupBox, .geometry = {16, 126, 344, 90}},
        {.name = "标签3",
         .kind = K::Label,
         .parent = "分组框2",
         .geometry = {7, 18, 249, 32},
         .caption = " 图片须为JPG格式，尺寸为1024像素×768像素"},
        {.name = "路径编辑框1",
         .kind = K::EditBox,
         .parent = "分组框2",
         .geometry = {11, 53, 165, 23},
         .focusOrder = 20},
        {.name = "按钮3",
         .kind = K::PushButton,
         .parent = "分组框2",
         .geometry = {187, 50, 64, 28},
         .caption = "浏览图片",
         .focusOrder = 21},
        {.name = "按钮4",
         .kind = K::PushButton,
         .parent = "分组框2",
         .geometry = {265, 50, 64, 28},
         .caption = "确  定",
         .focusOrder = 21},

        // The font sizes.
        {.name = "标签6",
         .kind = K::Label,
         .geometry = {24, 223, 136, 40},
         .style = &kHeading,
         .caption = "设置字体大小"},
        {.name = "分组框3", .kind = K::GroupBox, .geometry = {16, 238, 344, 74}},
        {.name = "编辑框1", .kind = K::EditBox, .parent = "分组框3", .geometry = {70, 34, 53, 23}, .focusOrder = 0},
        {.name = "编辑框2", .kind = K::EditBox, .parent = "分组框3", .geometry = {187, 34, 53, 23}, .focusOrder = 0},
        {.name = "标签5",
         .kind = K::Label,
         .parent = "分组框3",
         .geometry = {8, 29, 249, 32},
         .caption = " 问题字号            答案字号"},
        {.name = "按钮6",
         .kind = K::PushButton,
         .parent = "分组框3",
         .geometry = {265, 32, 64, 28},
         .caption = "确  定",
         .focusOrder = 21},

        // The contestants.
        {.name = "分组框4", .kind = K::GroupBox, .geometry = {370, 15, 198, 297}},
        {.name = "标签8",
         .kind = K::Label,
         .parent = "分组框4",
         .geometry = {8, -11, 136, 40},
         .style = &kHeading,
         .caption = "设置参赛选手"},
        // The note reaches down onto the box's top row; the box lies above it, so its frame shows whole.
        {.name = "编辑框3",
         .kind = K::MultiLineEditBox,
         .parent = "分组框4",
         .geometry = {12, 46, 174, 163},
         .focusOrder = 0},
        {.name = "标签7",
         .kind = K::Label,
         .parent = "分组框4",
         .geometry = {7, 22, 100, 25},
         .caption = " 每行一个选手"},
        {.name = "编辑框4",
         .kind = K::EditBox,
         .parent = "分组框4",
         .geometry = {56, 216, 53, 23},
         .caption = "100",
         .focusOrder = 0},
        {.name = "标签9",
         .kind = K::Label,
         .parent = "分组框4",
         .geometry = {11, 215, 182, 25},
         .caption = "起始分            建议为100分"},
        {.name = "按钮7",
         .kind = K::PushButton,
         .parent = "分组框4",
         .geometry = {29, 257, 64, 28},
         .caption = "确  定",
         .focusOrder = 21},
        {.name = "按钮5",
         .kind = K::PushButton,
         .parent = "分组框4",
         .geometry = {108, 256, 64, 28},
         .caption = "清  空",
         .focusOrder = 21},
    };
    // The static table outlives the call, so the returned reference stays valid while windows are
    // open.
    return units;
}
