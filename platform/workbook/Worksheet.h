#pragma once

#include "CellAddress.h"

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
    // `rows[r][c]` is the text of row r + 1, column c + 1; rows may be of any length, and an empty text
    // is an empty cell.
    Worksheet(QString name, std::vector<std::vector<QString>> rows);

    const QString& name() const { return name_; }

    // The text of a cell; the empty text for an empty cell and for one outside the sheet.
    QString text(CellPosition cell) const;

    // From the first to the last row and column that hold a cell with a value, as a spreadsheet's used
    // range runs; empty when no cell holds one.
    const CellRange& usedRange() const { return used_; }

private:
    QString name_;
    std::vector<std::vector<QString>> rows_;
    CellRange used_;
};

} // namespace platform
