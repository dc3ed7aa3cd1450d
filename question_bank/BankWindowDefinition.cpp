#include "BankWindowDefinition.h"

#include "dialogs/FileDialog.h"
#include "grid/AdvancedGrid.h"

using platform::TextStyle;
using K = platform::UnitKind;

namespace {
// The desktop's Chinese face has a taller line than the 21-pixel characters the 24-pixel box was made for:
// the line stands by its glyphs, so none of their strokes is cut.
const TextStyle kAdvice{
    .points = 16, .weight = 700, .italic = true, .colour = QColor(0, 128, 0), .glyphsCentred = true};
} // namespace

const QList<int> 列宽表{40, 80, 260, 142, 40, 40, 68};
const QStringList 列标题表{
    QStringLiteral("题号"),        QStringLiteral("题型"), QStringLiteral("题                   目"),
    QStringLiteral("答       案"), QStringLiteral("限时"), QStringLiteral("分值"),
    QStringLiteral("是否抽过")};
const QList<int> 列类型表{2, 1, 1, 1, 1, 1, 1};

QString FileDialogUnit::choose(QWidget* parent) const {
    return platform::chooseFileToOpen(parent, filter);
}

FileDialogUnit bankFileDialog() {
    return {.filter = QStringLiteral("excel文件|*.xls")};
}

platform::StoredWindow::Definition bankWindowDefinition() {
    return {.title = QStringLiteral("题库维护"),
            .geometry = QRect(QPoint(0, 0), platform::clientSizeWithin(QSize(709, 580))),
            .border = true,
            .centred = true};
}

const std::vector<platform::UnitDefinition>& bankWindowUnits() {
    static const std::vector<platform::UnitDefinition> units = {
        {.name = "标签1",
         .kind = K::Label,
         .geometry = {8, 21, 432, 24},
         .style = &kAdvice,
         .caption = "建议从excel文件导入试题，也可手动录入"},
        {.name = "按钮5",
         .kind = K::PushButton,
         .geometry = {446, 14, 152, 40},
         .caption = "打开EXCEL模板",
         .focusOrder = 1},
        {.name = "按钮4", .kind = K::PushButton, .geometry = {608, 14, 88, 40}, .caption = "导  入", .focusOrder = 2},
        {.name = "高级表格1",
         .kind = K::Custom,
         .geometry = {6, 64, 690, 432},
         .focusOrder = 3,
         .make = [](QWidget* parent) -> QWidget* { return new 高级表格(parent); }},
        {.name = "按钮2",
         .kind = K::PushButton,
         .geometry = {190, 503, 120, 40},
         .caption = "确       定",
         .focusOrder = 4},
        {.name = "按钮1",
         .kind = K::PushButton,
         .geometry = {392, 503, 120, 40},
         .caption = "全部设为未抽",
         .focusOrder = 5},
    };
    return units;
}
