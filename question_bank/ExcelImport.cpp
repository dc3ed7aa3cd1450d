#include "question_bank/ExcelImport.h"

#include "core/BoundedArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

using platform::FailureCode;
using platform::WorkbookObject;

namespace {

// The last used row or column of a worksheet counted from A1: the used range's first row (column) plus
// its number of rows (columns), less one. `lines` is "Rows" or "Columns", `start` "Row" or "Column".
int lastUsed(Excel工作簿& workbook, int worksheet, QStringView lines, QStringView start) {
    int result = -1;
    const int remembered = workbook.currentWorksheet();
    if (workbook.setCurrentWorksheet(worksheet == 0 ? 1 : worksheet)) {
        WorkbookObject sheet = workbook.currentWorksheetObject();
        WorkbookObject used;
        WorkbookObject part;
        if (!sheet.isEmpty())
            used = sheet.property(u"UsedRange");
        if (!used.isEmpty())
            part = used.property(lines);
        if (!part.isEmpty()) {
            const auto count = part.numberProperty(u"Count");
            const auto first = used.numberProperty(start);
            if (count && first)
                result = static_cast<int>(std::trunc(*first + *count - 1));
        }
        part.release();
        used.release();
        sheet.release();
    }
    // The caller's worksheet stays current; where it cannot be had back, neither can the count.
    if (remembered > 0 && !workbook.setCurrentWorksheet(remembered))
        result = -1;
    return result;
}

platform::Result<> copyFirstWorksheet(Excel工作簿& workbook, const QString& path, ImportGrid& grid) {
    if (platform::Result<> opened = workbook.open(path); !opened)
        return opened;
    if (!workbook.setCurrentWorksheet(1))
        return FailureCode::NoWorksheet;
    workbook.activate();
    workbook.selectFirstCell();

    const int rows = 取已用行数(workbook, 1);
    const int columns = 取已用列数(workbook, 1);
    // An empty worksheet would leave a grid without questions, and its save would empty the bank.
    if (rows < 1 || columns < 1)
        return FailureCode::FirstWorksheetEmpty;
    // Titles alone, no cell with a value below them: no question either, and the same empty bank.
    if (rows < 2)
        return FailureCode::NoQuestionsBelowTitles;
    const int readColumns = std::min(columns, kImportMaxColumns);

    BoundedArray<QString, kImportMaxColumns> 列字母表;
    for (int i = 1; i <= readColumns; ++i)
        列字母表.set(i, 列号转字母(i));

    // The whole sheet first, column by column, one cell at a time through the selected range: the grid
    // is touched only once every cell has been read.
    std::vector<QString> texts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(readColumns));
    auto textAt = [&texts, rows](int column, int row) -> QString& {
        return texts[static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rows) +
                     static_cast<std::size_t>(row - 1)];
    };
    platform::CellAddressBuffer address;
    for (int c = 1; c <= readColumns; ++c) {
        const QString letters = 列字母表.at(c);
        for (int j = 1; j <= rows; ++j) {
            const QStringView cell = address.write(letters, j);
            if (!workbook.setRangeFirstCell(cell) || !workbook.setRangeLastCell(cell))
                return platform::Failure{FailureCode::CellUnreadable, platform::worksheetCellDetail(1, cell)};
            textAt(c, j) = workbook.rangeText();
        }
    }

    grid.setRowCount(rows);
    grid.setColumnCount(std::max(kQuestionGridColumns, readColumns));
    const int gridRows = grid.rowCount();
    const int gridColumns = grid.columnCount();
    // Each of the sheet's texts goes to one cell of the grid: it is handed on, not copied.
    auto sheetText = [&](int column, int row) {
        return row <= rows && column <= readColumns ? std::move(textAt(column, row)) : QString();
    };
    // The title row takes the sheet's non-empty cells of row 1 and keeps its own titles elsewhere.
    for (int c = 1; c <= std::min(readColumns, gridColumns); ++c) {
        if (const QString text = sheetText(c, 1); !text.isEmpty())
            grid.setCellText(0, c - 1, text);
    }
    // Each data row gets its number in column 0 unless column A holds something, and in every other
    // column the sheet's text, empty where the sheet's cell is: nothing of the question that stood there
    // before the import stays behind.
    for (int r = 1; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            QString text = sheetText(c + 1, r + 1);
            if (c == 0 && text.isEmpty())
                text = QString::number(r);
            grid.setCellText(r, c, text);
        }
    }
    return {};
}

} // namespace

int 取已用行数(Excel工作簿& workbook, int worksheet) {
    return lastUsed(workbook, worksheet, u"Rows", u"Row");
}

int 取已用列数(Excel工作簿& workbook, int worksheet) {
    return lastUsed(workbook, worksheet, u"Columns", u"Column");
}

platform::Result<> importFirstWorksheet(Excel程序& application, Excel工作簿& workbook, const QString& path,
                                        ImportGrid& grid) {
    platform::Result<> result = copyFirstWorksheet(workbook, path, grid);
    // The same two shut-down steps in the same order as the window's destroy handler, then the quit.
    workbook.close();
    workbook.detach();
    application.quit();
    return result;
}
