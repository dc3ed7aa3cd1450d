/*
 * Cuts a sheet's texts down to their filled part on construction, derives the used range from what
 * is left, and answers lookups by positions counted from 1. The rows stay of unequal length, so a
 * lookup checks the column against its own row.
 */
#include "Worksheet.h"

#include <algorithm>

namespace platform {

Worksheet::Worksheet(QString name, std::vector<std::vector<QString>> rows)
    : name_(std::move(name)), rows_(std::move(rows)) {
    // Trailing empty cells and rows hold nothing; dropping them leaves the last cell of each row and the
    // last row with a value.
    for (auto& row : rows_) {
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    }
    while (!rows_.empty() && rows_.back().empty())
        rows_.pop_back();

    int firstRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    // Rows {}, {"", "a"}, {"b"} give first row 2, first column min(2, 1) = 1 and last column 2:
    // the range runs from row 2, column 1 to row 3, column 2.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_[r];
        if (row.empty())
            continue;
        if (firstRow == 0)
            firstRow = static_cast<int>(r) + 1;
        // A text is always found: a row that is not empty after the trimming ends in one.
        const auto firstFilled = std::find_if(row.begin(), row.end(), [](const QString& t) { return !t.isEmpty(); });
        const int rowFirstColumn = static_cast<int>(firstFilled - row.begin()) + 1;
        firstColumn = firstColumn == 0 ? rowFirstColumn : std::min(firstColumn, rowFirstColumn);
        lastColumn = std::max(lastColumn, static_cast<int>(row.size()));
    }
    if (firstRow > 0)
        used_ = CellRange{{firstRow, firstColumn}, {static_cast<int>(rows_.size()), lastColumn}};
}

QString Worksheet::text(CellPosition cell) const {
    // The test for values below 1 comes before the casts, since 0 - 1 would wrap to a huge index.
    if (cell.row < 1 || cell.column < 1 || static_cast<std::size_t>(cell.row) > rows_.size())
        return {};
    const auto& row = rows_[static_cast<std::size_t>(cell.row) - 1];
    if (static_cast<std::size_t>(cell.column) > row.size())
        return {};
    return row[static_cast<std::size_t>(cell.column) - 1];
}

} // namespace platform
