#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

namespace platform {

// The cells of a grid of R rows and K columns, both counted from 0: row 0 is the title row, column 0 the
// number column, and every cell holds a text. Qt's views see the data rows 1 to R-1 and the columns 1 to
// K-1 as their items, row 0 as the horizontal header and column 0 as the vertical header, so the title
// row and the number column stay in place while the rest scrolls.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int gridRows() const { return rows_; }
    int gridColumns() const { return columns_; }
    // A larger count appends empty rows (columns) at the end, a smaller one drops the last ones. A count
    // below 0 is not carried out: the grid keeps its size.
    void setGridRows(int rows);
    void setGridColumns(int columns);

    // The empty text for a cell never written and for one outside the grid; a write outside the grid is
    // not carried out.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

    // Data rows alternate between the two colours, row 1 taking the first, while `on`.
    void setRowColours(bool on, const QColor& first, const QColor& second);
    // The colour of a data row; invalid while the colours are off.
    QColor rowColour(int row) const;

    // The horizontal alignment of a block of cells, rows `firstRow` to `lastRow` and columns `firstColumn`
    // to `lastColumn`, all included: 2 centres the texts, any other value aligns them left. The block is
    // kept by its coordinates, so rows appended later inside it take its alignment; a later block lies
    // over an earlier one.
    void setBlockAlignment(int firstRow, int firstColumn, int lastRow, int lastColumn, int value);
    Qt::Alignment alignmentAt(int row, int column) const;

    // Tells the views now of the program's writes not yet announced (they hear of them together, once control
    // is back in the event loop). A view calls it before it opens an editor, so that the late notice cannot
    // put the editor back to the text it opened with while the operator types.
    void announcePendingChanges();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The corner cell (0, 0), the number column's title, changed.
    void cornerChanged();

private:
    struct Block {
        QRect cells; // x: columns, y: rows
        int value = 0;
    };

    bool inside(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
    std::size_t slot(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    void noteChanged(const QRect& cells);

    int rows_ = 1;
    int columns_ = 1;
    std::vector<QString> cells_; // row by row
    std::vector<Block> blocks_;  // in the order they were set
    bool rowColours_ = false;
    QColor firstColour_;
    QColor secondColour_;

    // The program writes many cells in a row (a fill, a renumbering): the views hear of them once, when
    // control is back in the event loop, instead of once per cell.
    QRect pending_;
    bool announceQueued_ = false;
};

} // namespace platform
