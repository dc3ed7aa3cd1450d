#pragma once

#include "question_bank/ExcelImport.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// The question grid in memory, for the import's tests and benchmark: rows of texts, every row as long as
// the column count; reads and writes outside the grid do nothing.
class MemoryGrid : public ImportGrid {
public:
    int rowCount() const override { return static_cast<int>(cells_.size()); }
    void setRowCount(int rows) override {
        cells_.resize(static_cast<std::size_t>(std::max(rows, 0)), std::vector<QString>(columns_));
    }
    int columnCount() const override { return static_cast<int>(columns_); }
    void setColumnCount(int columns) override {
        columns_ = static_cast<std::size_t>(std::max(columns, 0));
        for (auto& row : cells_)
            row.resize(columns_);
    }
    QString cellText(int row, int column) const override {
        if (!inside(row, column))
            return {};
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    void setCellText(int row, int column, const QString& text) override {
        if (inside(row, column))
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }

    // Each row's cells joined by "|".
    QStringList rows() const {
        QStringList out;
        for (const auto& row : cells_) {
            QStringList cells;
            for (const QString& cell : row)
                cells << cell;
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

private:
    bool inside(int row, int column) const {
        return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
    }

    std::vector<std::vector<QString>> cells_;
    std::size_t columns_ = 0;
};
