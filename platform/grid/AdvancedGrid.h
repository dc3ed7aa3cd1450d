#pragma once

#include "platform/grid/AdvancedGridBase.h"

#include <QString>

#include <vector>

class QTableView;

namespace platform {
class GridModel;
class GridTableView;
} // namespace platform

// The grid control: R rows and K columns of texts, both counted from 0. Row 0 is the title row and
// column 0 the number column; both are fixed (they stay in place and the operator does not edit them).
// The operator edits the data cells directly; the program reads and writes every cell as a text.
// Built on Qt's model/view with fixed row heights, so a grid of a hundred thousand rows opens and
// scrolls at once.
class 高级表格 : public platform::AdvancedGridBase {
public:
    explicit 高级表格(QWidget* parent = nullptr);
    ~高级表格() override;

    int rowCount() const;
    int columnCount() const;
    // A larger count appends empty rows (columns), a smaller one drops the last ones; a count below 0 is
    // not carried out.
    void setRowCount(int rows);
    void setColumnCount(int columns);

    // The empty text for a cell never written or outside the grid; a write outside the grid is not
    // carried out.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

    // The row of the cell that has the cursor; 0 on the title row and before the operator first puts the
    // cursor anywhere.
    int currentRow() const;

    // Per column: its type (1 text, 2 the number column), the setting of a type-2 column and the width in
    // pixels. The grid keeps the type and the setting; every column holds free text.
    void setColumnType(int column, int type);
    int columnType(int column) const;
    void setNumberColumnSetting(int column, int value);
    int numberColumnSetting(int column) const;
    void setColumnWidth(int column, int pixels);
    int columnWidth(int column) const;

    // Switch 1 paints the data rows alternately in the two colours (0xBBGGRR values), row 1 in the first;
    // switch 0 paints them plain.
    void setRowColours(int on, int firstColour, int secondColour);

    // The block display setting: the horizontal alignment of rows `firstRow` to `lastRow` and columns
    // `firstColumn` to `lastColumn` (both extents give the last row and column, included): value 2
    // centres the texts, 0 and 1 align them left. A block reaches beyond the grid's rows as they are
    // now, so rows appended inside it later take its alignment.
    void setBlockDisplay(int firstRow, int firstColumn, int lastRow, int lastColumn, int value);
    Qt::Alignment alignmentAt(int row, int column) const;

    // The data rows' colour (rows counted from 1); invalid with the row colours off.
    QColor rowColour(int row) const;

    // The view itself, for the window's focus order and for tests that press keys and click.
    QTableView* view() const;

private:
    struct ColumnSettings {
        int type = 1;
        int numberSetting = 0;
    };

    void fitColumnSettings();

    platform::GridModel* model_;
    platform::GridTableView* view_;
    std::vector<ColumnSettings> columns_;
    int numberColumnWidth_ = 60;
};
