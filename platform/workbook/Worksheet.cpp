/*
 * Brings a sheet's row table into a shape that lookups can rely on, then answers them from it. The
 * constructor clips the rows to the cell list, trims empty ends and derives the used range, in
 * that order, since each step builds on the one before. Nothing here changes the sheet afterwards,
 * so text() needs only bounds checks.
 */
#include "platform/workbook/Worksheet.h"

#include <algorithm>

namespace platform {

Worksheet::Worksheet(QString name, std::vector<QString> cells, std::vector<Row> rows)
    : name_(std::move(name)), cells_(std::move(cells)), rows_(std::move(rows)) {
    // A row that reaches past the cells is cut at their end.
    for (Row& row : rows_) {
        // The start is clamped first so that the subtraction below cannot wrap. With 10 cells, {8,
        // 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
        row.first = std::min(row.first, cells_.size());
        row.length = std::min(row.length, cells_.size() - row.first);
    }
    // Trailing empty cells and rows hold nothing; dropping them leaves the last cell of each row and the
    // last row with a value.
    for (Row& row : rows_) {
        while (row.length > 0 && cells_[row.first + row.length - 1].isEmpty())
            --row.length;
    }
    // Empty rows between filled ones stay, because a row's index is its number less one.
    while (!rows_.empty() && rows_.back().length == 0)
        rows_.pop_back();

    int firstRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        if (row.length == 0)
            continue;
        if (firstRow == 0)
            firstRow = static_cast<int>(r) + 1;
        const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(row.first);
        const auto end = begin + static_cast<std::ptrdiff_t>(row.length);
        // Trimming left a value in the row's last cell, so the search finds one before `end`.
        const auto firstFilled = std::find_if(begin, end, [](const QString& t) { return !t.isEmpty(); });
        const int rowFirstColumn = static_cast<int>(firstFilled - begin) + 1;
        firstColumn = firstColumn == 0 ? rowFirstColumn : std::min(firstColumn, rowFirstColumn);
        lastColumn = std::max(lastColumn, static_cast<int>(row.length));
    }
    if (firstRow > 0)
        used_ = CellRange{{firstRow, firstColumn}, {static_cast<int>(rows_.size()), lastColumn}};
}

QString Worksheet::text(CellPosition cell) const {
    if (cell.row < 1 || cell.column < 1 || static_cast<std::size_t>(cell.row) > rows_.size())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(cell.row) - 1];
    if (static_cast<std::size_t>(cell.column) > row.length)
        return {};
    return cells_[row.first + static_cast<std::size_t>(cell.column) - 1];
}

} // namespace platform
