#pragma once

#include "platform/workbook/CellAddress.h"

#include <QString>

#include <vector>

namespace platform {

// A rectangle of cells from its first to its last row and column, counted from 1. The empty range has
// no cells.
struct CellRange {
    CellPosition first{};
    CellPosition last{};

    bool isEmpty() const {
        return first.row < 1 || first.column < 1 || last.row < first.row || last.column < first.column;
    }
    int rowCount() const { return isEmpty() ? 0 : last.row - first.row + 1; }
    int columnCount() const { return isEmpty() ? 0 : last.column - first.column + 1; }

    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// One worksheet held in memory: the text of every cell that holds a value.
class Worksheet {
public:
    // Where a row's cells lie in the sheet's one list of cells: `length` texts from `first` on, for columns
    // 1 to `length`.
    struct Row {
        std::size_t first = 0;
        std::size_t length = 0;
    };

    // `rows[r]` places row r + 1 in `cells`; rows may be of any length, and an empty text is an empty cell.
    // The cells of all rows lie in one list, so a sheet of many rows is not as many blocks of memory.
    Worksheet(QString name, std::vector<QString> cells, std::vector<Row> rows);

    const QString& name() const { return name_; }

    // The text of a cell; the empty text for an empty cell and for one outside the sheet.
    QString text(CellPosition cell) const;

    // From the first to the last row and column that hold a cell with a value, as a spreadsheet's used
    // range runs; empty when no cell holds one.
    const CellRange& usedRange() const { return used_; }

private:
    QString name_;
    std::vector<QString> cells_;
    std::vector<Row> rows_;
    CellRange used_;
};

} // namespace platform
