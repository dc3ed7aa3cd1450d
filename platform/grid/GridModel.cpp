/*
 * Stores the grid's texts row after row in one vector and shows them to Qt with the title row and
 * number column split off as headers, so view index (0, 0) is grid cell (1, 1). Program writes
 * gather in one pending rectangle, announced later from the event loop, while an operator's edit
 * through setData() is announced at once. Resizing goes through Qt's begin and end calls around
 * the change of the counts and cells_, whose size must stay rows_ times columns_.
 */
#include "platform/grid/GridModel.h"

#include <algorithm>

namespace platform {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), cells_(1) {}

void GridModel::setGridRows(int rows) {
    if (rows < 0 || rows == rows_)
        return;
    // Counts as the view sees them, without the title row: going from 3 to 5 grid rows inserts
    // view rows 2 to 3. Going from 0 to 1 changes no view row, so neither begin nor end is called.
    const int before = rowCount();
    const int after = std::max(rows - 1, 0);
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    const int oldRows = rows_;
    rows_ = rows;
    // Rows lie one after another, so resizing at the end leaves the kept cells in place.
    cells_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    if (oldRows == 0 || rows_ == 0)
        noteChanged(QRect(0, 0, columns_, 1)); // the title row came or went
}

void GridModel::setGridColumns(int columns) {
    if (columns < 0 || columns == columns_)
        return;
    const int before = columnCount();
    const int after = std::max(columns - 1, 0);
    if (after > before)
        beginInsertColumns({}, before, after - 1);
    else if (after < before)
        beginRemoveColumns({}, after, before - 1);
    // A new column count shifts the place of each cell below the first row: with 3 columns cell
    // (1, 0) is at 3, with 4 it is at 4. The texts therefore move to a new vector, and columns_
    // keeps the old count until slot() has found the old places.
    std::vector<QString> cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns));
    const int kept = std::min(columns, columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < kept; ++c)
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] =
                std::move(cells_[slot(r, c)]);
    const int oldColumns = columns_;
    columns_ = columns;
    cells_ = std::move(cells);
    if (after > before)
        endInsertColumns();
    else if (after < before)
        endRemoveColumns();
    if (oldColumns == 0 || columns_ == 0)
        noteChanged(QRect(0, 0, 1, rows_)); // the number column came or went
}

QString GridModel::cell(int row, int column) const {
    return inside(row, column) ? cells_[slot(row, column)] : QString();
}

void GridModel::setCell(int row, int column, const QString& text) {
    if (!inside(row, column))
        return;
    cells_[slot(row, column)] = text;
    noteChanged(QRect(column, row, 1, 1));
}

void GridModel::setRowColours(bool on, const QColor& first, const QColor& second) {
    rowColours_ = on;
    firstColour_ = first;
    secondColour_ = second;
    noteChanged(QRect(0, 0, columns_, rows_));
}

void GridModel::setBlockAlignment(int firstRow, int firstColumn, int lastRow, int lastColumn, int value) {
    // QRect takes x before y, hence column before row, and includes both corners. A block whose
    // last row or column lies before its first is invalid and is ignored.
    const QRect cells(QPoint(firstColumn, firstRow), QPoint(lastColumn, lastRow));
    if (!cells.isValid())
        return;
    // A block that the new one covers whole can no longer be seen anywhere.
    std::erase_if(blocks_, [&](const Block& b) { return cells.contains(b.cells); });
    // Newer blocks go to the back, and alignmentAt() searches from there, so the latest block wins
    // where two overlap.
    blocks_.push_back({cells, value});
    noteChanged(cells);
}

QColor GridModel::rowColour(int row) const {
    if (!rowColours_ || row < 1)
        return {};
    return row % 2 == 1 ? firstColour_ : secondColour_;
}

Qt::Alignment GridModel::alignmentAt(int row, int column) const {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
        if (it->cells.contains(column, row))
            return it->value == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return Qt::AlignLeft;
}

// A table's cells have no children, so a valid parent has no rows. Grids of 0 and 1 rows both show
// none.
int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(rows_ - 1, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(columns_ - 1, 0);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentAt(row, column) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor colour = rowColour(row);
        // With the colours off the empty value leaves the background to the view.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (!inside(row, column))
        return false;
    cells_[slot(row, column)] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// Horizontal section 0 is grid cell (0, 1) and vertical section 0 is (1, 0). The corner (0, 0)
// belongs to neither header, hence its own signal cornerChanged().
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    const int column = orientation == Qt::Horizontal ? section + 1 : 0;
    switch (role) {
    case Qt::DisplayRole:
        return cell(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentAt(row, column) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Writes to cells (2, 1) and (9, 4) before the event loop runs again give one announcement for
// rows 2 to 9, columns 1 to 4. The rectangle may cover unchanged cells, which costs a repaint but
// misses nothing.
void GridModel::noteChanged(const QRect& cells) {
    pending_ = pending_.isNull() ? cells : pending_.united(cells);
    if (announceQueued_)
        return;
    announceQueued_ = true;
    QMetaObject::invokeMethod(this, &GridModel::announcePendingChanges, Qt::QueuedConnection);
}

void GridModel::announcePendingChanges() {
    // Cleared before any signal goes out, as pending_ is below, so that a change made by a
    // receiver queues a new announcement.
    announceQueued_ = false;
    if (pending_.isNull())
        return;
    // The grid may have shrunk since the change was noted, and an alignment block may reach past
    // its edge; clipping keeps the announced indexes inside the grid.
    const QRect changed = pending_.intersected(QRect(0, 0, columns_, rows_));
    pending_ = QRect();
    if (changed.isEmpty())
        return;
    if (changed.contains(0, 0))
        emit cornerChanged();
    // Splits the rectangle among corner, headers and data. Rows 0 to 2 with columns 0 to 3 give
    // the corner, horizontal sections 0 to 2, vertical sections 0 to 1 and data from (0, 0) to (1,
    // 2). A change in the title row alone leaves top beyond the bottom, so no data is announced.
    const int left = std::max(changed.left(), 1);
    const int top = std::max(changed.top(), 1);
    if (changed.top() == 0 && left <= changed.right())
        emit headerDataChanged(Qt::Horizontal, left - 1, changed.right() - 1);
    if (changed.left() == 0 && top <= changed.bottom())
        emit headerDataChanged(Qt::Vertical, top - 1, changed.bottom() - 1);
    if (left <= changed.right() && top <= changed.bottom())
        emit dataChanged(index(top - 1, left - 1), index(changed.bottom() - 1, changed.right() - 1));
}

} // namespace platform
