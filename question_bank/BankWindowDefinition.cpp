#include "question_bank/BankWindowDefinition.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/grid/AdvancedGrid.h"

using platform::TextStyle;
using K = platform::UnitKind;

namespace {
// The desktop's Chinese face has a taller line than the 21-pixel characters the 24-pixel box was made for:
// the line stands by its glyphs, so none of their strokes is cut.
const TextStyle kAdvice{
    .points = 16, .weight = 700, .italic = true, .colour = QColor(0, 128, 0), .glyphsCentred = true};

// One value per column of the question grid, in column order.
template <typename Part> auto eachQuestionColumn(Part part) {
    QList<decltype(part(kQuestionColumns[0]))> values;
    for (const QuestionColumn& column : kQuestionColumns)
        values << part(column);
    return values;
}

// The fields of the grid's columns, in their order.
QStringList shownFields() {
    QStringList fields;
    for (std::size_t c = kFirstFieldColumn; c < kQuestionColumns.size(); ++c)
        fields << kQuestionColumns[c].field.toString();
    return fields;
}
} // namespace

const QList<int> 列宽表 = eachQuestionColumn([](const QuestionColumn& column) { return column.width; });
const QStringList 列标题表 = eachQuestionColumn([](const QuestionColumn& column) { return column.title.toString(); });
const QList<int> 列类型表 = eachQuestionColumn([](const QuestionColumn& column) { return column.type; });

QString questionGridSelect() {
    // No order by: the rows come as the database returns them. The text ends in one blank, kept as it is.
    return QStringLiteral("select ") + shownFields().join(QLatin1Char(',')) + QStringLiteral(" from ") +
           tables::question::table.toString() + QLatin1Char(' ');
}

QString questionRowInsert() {
    const QStringList fields = shownFields();
    return QStringLiteral("insert into ") + tables::question::table.toString() + QStringLiteral(" (") +
           fields.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
           QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

void alignQuestionGrid(高级表格& grid) {
    constexpr int kLeft = 1;
    constexpr int kCentred = 2;
    // Everything centred, then the question and answer texts of the data rows aligned left. The blocks end at
    // row 1000 however many rows the grid has now: rows appended up to there are aligned too.
    constexpr int kLastRow = 1000;
    grid.setBlockDisplay(0, kNumberColumn, kLastRow, kQuestionGridColumns - 1, kCentred);
    grid.setBlockDisplay(1, kQuestionTextColumn, kLastRow, kAnswerColumn, kLeft);
}

QString FileDialogUnit::choose(QWidget* parent) const {
    return platform::chooseFileToOpen(parent, filter);
}

FileDialogUnit bankFileDialog() {
    // The text before the bar is the label, the part after it the pattern; .xls is the format the
    // workbook reader handles.
    return {.filter = QStringLiteral("excel文件|*.xls")};
}

platform::StoredWindow::Definition bankWindowDefinition() {
    return {.title = QStringLiteral("题库维护"),
            .geometry = QRect(QPoint(0, 0), platform::clientSizeWithin(QSize(709, 580))),
            .border = true,
            .centred = true};
}

const std::vector<platform::UnitDefinition>& bankWindowUnits() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The label's style is stored as an address, which is why kAdvice must outlive the
    // table.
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
