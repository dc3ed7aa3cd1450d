/*
 * Wraps a model and a table view into one grid control whose callers count the title row and
 * number column as row 0 and column 0. Texts, row colours and alignments go to the model, widths
 * to the view's headers, and the per-column type and setting stay here. Resizing or writing a cell
 * first puts a ProgramChange on the view, which lasts until the method returns.
 */
#include "platform/grid/AdvancedGrid.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableView.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {
// The lowest byte is red: 0x102030 gives red 0x30, green 0x20, blue 0x10.
QColor fromBgr(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
} // namespace

// The view is built from model_, so model_ has to stay declared before view_ in the class.
高级表格::高级表格(QWidget* parent)
    : AdvancedGridBase(parent), model_(new platform::GridModel(this)),
      view_(new platform::GridTableView(
          model_, [this] { emit currentCellMoved(); }, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Focus given to the control lands in the view, which takes the keys.
    setFocusProxy(view_);
    view_->verticalHeader()->setFixedWidth(numberColumnWidth_);
    fitColumnSettings();
}

高级表格::~高级表格() = default;

int 高级表格::rowCount() const {
    return model_->gridRows();
}

int 高级表格::columnCount() const {
    return model_->gridColumns();
}

void 高级表格::setRowCount(int rows) {
    platform::GridTableView::ProgramChange change(*view_);
    model_->setGridRows(rows);
}

// columns_ is refitted after the model has its new count, since fitColumnSettings() reads that
// count back. A refused count leaves both as they were.
void 高级表格::setColumnCount(int columns) {
    platform::GridTableView::ProgramChange change(*view_);
    model_->setGridColumns(columns);
    fitColumnSettings();
}

QString 高级表格::cell(int row, int column) const {
    return model_->cell(row, column);
}

void 高级表格::setCell(int row, int column, const QString& text) {
    platform::GridTableView::ProgramChange change(*view_);
    model_->setCell(row, column, text);
}

int 高级表格::currentRow() const {
    return view_->cursorRow();
}

// Keeps one entry per column, so the range checks against columnCount() also guard the indexing of
// columns_. Columns dropped and added again start with default settings.
void 高级表格::fitColumnSettings() {
    columns_.resize(static_cast<std::size_t>(columnCount()));
}

void 高级表格::setColumnType(int column, int type) {
    if (column >= 0 && column < columnCount())
        columns_[static_cast<std::size_t>(column)].type = type;
}

int 高级表格::columnType(int column) const {
    return column >= 0 && column < columnCount() ? columns_[static_cast<std::size_t>(column)].type : 0;
}

void 高级表格::setNumberColumnSetting(int column, int value) {
    if (column >= 0 && column < columnCount())
        columns_[static_cast<std::size_t>(column)].numberSetting = value;
}

int 高级表格::numberColumnSetting(int column) const {
    return column >= 0 && column < columnCount() ? columns_[static_cast<std::size_t>(column)].numberSetting : 0;
}

void 高级表格::setColumnWidth(int column, int pixels) {
    if (column < 0 || column >= columnCount() || pixels < 0)
        return;
    // Column 0 is the view's vertical header and has no section of its own, so grid column 3 is
    // section 2 of the horizontal header.
    if (column == 0) {
        numberColumnWidth_ = pixels;
        view_->verticalHeader()->setFixedWidth(pixels);
    } else {
        view_->horizontalHeader()->resizeSection(column - 1, pixels);
    }
}

int 高级表格::columnWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    return column == 0 ? numberColumnWidth_ : view_->horizontalHeader()->sectionSize(column - 1);
}

// Any switch value but 1 turns the colours off.
void 高级表格::setRowColours(int on, int firstColour, int secondColour) {
    model_->setRowColours(on == 1, fromBgr(firstColour), fromBgr(secondColour));
}

QColor 高级表格::rowColour(int row) const {
    return model_->rowColour(row);
}

void 高级表格::setBlockDisplay(int firstRow, int firstColumn, int lastRow, int lastColumn, int value) {
    model_->setBlockAlignment(firstRow, firstColumn, lastRow, lastColumn, value);
}

Qt::Alignment 高级表格::alignmentAt(int row, int column) const {
    return model_->alignmentAt(row, column);
}

QTableView* 高级表格::view() const {
    return view_;
}
