#pragma once

#include "platform/failure/Result.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/ExcelApplication.h"
#include "platform/workbook/ExcelWorkbook.h"
#include "question_bank/QuestionColumns.h"

#include <QString>

// The question grid as the import sees it: rows and columns counted from 0, row 0 the titles and
// column 0 the row numbers; every cell a text. A larger row count appends empty rows.
class ImportGrid {
public:
    virtual ~ImportGrid() = default;

    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual int columnCount() const = 0;
    virtual void setColumnCount(int columns) = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, const QString& text) = 0;
};

// The last used row and the last used column of a worksheet, counted from cell A1 (a sheet whose cells
// fill C3:F9 gives 9 rows and 6 columns); -1 when the worksheet or its used range cannot be had.
// `worksheet` 0 means worksheet 1. The workbook's current worksheet is the same afterwards.
int 取已用行数(Excel工作簿& workbook, int worksheet = 0);
int 取已用列数(Excel工作簿& workbook, int worksheet = 0);

// The columns of an .xls worksheet, A to IV; the import reads no further.
inline constexpr int kImportMaxColumns = 256;

// Imports worksheet 1 of the workbook file at `path` into `grid`, with the application started and the
// workbook attached to it beforehand: opens the file, makes worksheet 1 current, runs the preparation
// steps, sizes the grid to the sheet's last used row and column counted from A1 (never fewer than seven
// columns, at most 256 read), numbers the data rows, empties columns 1 and beyond of the data rows, and
// copies every non-empty cell of sheet row j, column c into grid row j - 1, column c - 1 (sheet row 1
// onto the titles, column A onto the numbers). The whole sheet is read before the grid is touched, and
// nothing hands control back to the window in between. It always ends with the workbook's shut-down steps and the
// application's quit. A file that cannot be read as a workbook, or whose worksheet 1 holds nothing below its
// first row, leaves the grid exactly as it was; workbookReasonForOperator() gives the operator's words for
// why, naming the file, for a message box titled "错误".
[[nodiscard]] platform::Result<> importFirstWorksheet(Excel程序& application, Excel工作簿& workbook,
                                                      const QString& path, ImportGrid& grid);
