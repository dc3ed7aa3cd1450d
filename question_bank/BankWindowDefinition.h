#pragma once

#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/UnitTable.h"
#include "question_bank/QuestionColumns.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The stored window 题库维护窗口: its frame and its units, in stacking order.
platform::StoredWindow::Definition bankWindowDefinition();
const std::vector<platform::UnitDefinition>& bankWindowUnits();

// The question grid's seven columns as the fill takes them, made from kQuestionColumns; element j describes
// column j-1 (column 0 is the number column).
extern const QList<int> 列宽表;
extern const QStringList 列标题表;
extern const QList<int> 列类型表;

// The fill's statement: the fields of the grid's columns, in their order, of every question.
QString questionGridSelect();
// The save's statement for one grid row: the same fields, each given as a bound text.
QString questionRowInsert();

class QWidget;
class 高级表格;

// The question grid's alignment, laid over it after the fill and after an import: centred, but for the
// question and answer texts of the data rows, which are aligned left.
void alignQuestionGrid(高级表格& grid);

// An open-file dialog unit: not shown until a handler asks it for a file, with its stored filter
// ("description|pattern").
struct FileDialogUnit {
    QString filter{};
    // The full path of the file chosen, or the empty text when the operator cancelled.
    QString choose(QWidget* parent) const;
};

// 通用对话框1, the import's open-file dialog: one filter entry, the .xls workbooks.
FileDialogUnit bankFileDialog();
