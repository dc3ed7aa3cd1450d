#include "platform/grid/GridTableView.h"

#include "platform/grid/GridClipboard.h"
#include "platform/grid/GridModel.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <algorithm>

namespace platform {

GridTableView::GridTableView(GridModel* model, std::function<void()> operatorMovedCursor, QWidget* parent)
    : QTableView(parent), model_(model), operatorMovedCursor_(std::move(operatorMovedCursor)) {
    setModel(model_);
    // Blocks of cells are selected as in a spreadsheet (Shift, Ctrl, dragging), for the clipboard and Delete.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Fixed sizes: the view never measures a text, so a bank of any size opens at once.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(60);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    // The corner holds the number column's title; it selects nothing.
    setCornerButtonEnabled(false);
    corner_ = findChild<QAbstractButton*>();
    if (corner_) {
        corner_->installEventFilter(this);
        connect(model_, &GridModel::cornerChanged, corner_, qOverload<>(&QWidget::update));
    }
}

int GridTableView::cursorRow() const {
    if (onTitleRow_)
        return 0;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// An invalid index leaves onTitleRow_ alone, as clearing the selection in pressTitleRow passes
// through here. A valid one takes the cursor off the title row whoever caused it, even when
// nothing is reported.
void GridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    onTitleRow_ = false;
    if (operatorActions_ > 0 && programChanges_ == 0 && operatorMovedCursor_)
        operatorMovedCursor_();
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the grid: passed on, it would reach the window's buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The clipboard keys and Delete work on the cells themselves; an open editor has them for its text.
    if (event->matches(QKeySequence::Copy)) {
        copySelectedCells();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copySelectedCells();
        emptySelectedCells();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteAtCursor();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emptySelectedCells();
        event->accept();
        return;
    }
    OperatorAction action(*this);
    QTableView::keyPressEvent(event);
}

void GridTableView::mousePressEvent(QMouseEvent* event) {
    OperatorAction action(*this);
    QTableView::mousePressEvent(event);
}

void GridTableView::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the button down can carry the current cell along.
    OperatorAction action(*this);
    QTableView::mouseMoveEvent(event);
}

void GridTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab in an open editor moves on to the next cell.
    OperatorAction action(*this);
    QTableView::closeEditor(editor, hint);
}

bool GridTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The program's last writes (the last-row rule's, as the cursor reached this row) reach the view first:
    // arriving after the editor opened, their notice would reset it and drop what is typed into it.
    model_->announcePendingChanges();
    return QTableView::edit(index, trigger, event);
}

void GridTableView::pressTitleRow(int gridColumn) {
    if (onTitleRow_ && titleColumn_ == gridColumn)
        return;
    {
        // clear() also drops the current index, so a later press on the same cell counts as a move
        // again. The guard ends before the check below, which then sees only the changes that
        // callers hold.
        ProgramChange change(*this);
        selectionModel()->clear();
    }
    onTitleRow_ = true;
    titleColumn_ = gridColumn;
    if (programChanges_ == 0 && operatorMovedCursor_)
        operatorMovedCursor_();
}

QList<QModelIndex> GridTableView::selectedCells() const {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid() && !onTitleRow_)
        cells << currentIndex();
    return cells;
}

void GridTableView::copySelectedCells() const {
    const QList<QModelIndex> cells = selectedCells();
    if (cells.isEmpty())
        return;
    // The block that holds every selected cell; a cell inside it that is not selected is copied empty.
    QRect block;
    for (const QModelIndex& cell : cells)
        block = block.united(QRect(cell.column(), cell.row(), 1, 1));
    QList<QStringList> rows(block.height(), QStringList(block.width(), QString()));
    for (const QModelIndex& cell : cells)
        rows[cell.row() - block.top()][cell.column() - block.left()] = model_->cell(cell.row() + 1, cell.column() + 1);
    QGuiApplication::clipboard()->setText(clipboardTextOfCells(rows));
}

void GridTableView::emptySelectedCells() {
    for (const QModelIndex& cell : selectedCells())
        model_->setCell(cell.row() + 1, cell.column() + 1, QString());
}

void GridTableView::pasteAtCursor() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || onTitleRow_)
        return; // the titles are never written
    const QList<QStringList> rows = cellsOfClipboardText(QGuiApplication::clipboard()->text());
    // From the current cell rightwards and downwards, as far as the grid reaches: no row is added.
    const int lastRow = std::min<int>(current.row() + static_cast<int>(rows.size()), model_->rowCount()) - 1;
    int lastColumn = current.column() - 1;
    for (int row = current.row(); row <= lastRow; ++row) {
        const QStringList& cells = rows[row - current.row()];
        const int last = std::min<int>(current.column() + static_cast<int>(cells.size()), model_->columnCount()) - 1;
        for (int column = current.column(); column <= last; ++column)
            model_->setCell(row + 1, column + 1, cells[column - current.column()]);
        lastColumn = std::max(lastColumn, last);
    }
    // The cells written are selected, as after a paste in a spreadsheet; the cursor stays where it is.
    if (lastRow >= current.row() && lastColumn >= current.column())
        selectionModel()->select(QItemSelection(current, model_->index(lastRow, lastColumn)),
                                 QItemSelectionModel::ClearAndSelect);
}

void GridTableView::pressRowNumber(int section) {
    // The cursor goes to that row in the column it was in: the next key types into this row.
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : onTitleRow_ && titleColumn_ >= 1 ? titleColumn_ - 1 : 0;
    const QModelIndex target = model_->index(section, std::min(column, model_->columnCount() - 1));
    if (!target.isValid())
        return;
    {
        // A move of the operator's, like an arrow key: the last-row rule may append a row meanwhile.
        OperatorAction action(*this);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool GridTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const int section = horizontalHeader()->logicalIndexAt(press->position().toPoint());
            if (section >= 0) {
                setFocus(Qt::MouseFocusReason);
                pressTitleRow(section + 1);
            }
        }
        return true;
    }
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const int section = verticalHeader()->logicalIndexAt(press->position().toPoint());
            if (section >= 0) {
                setFocus(Qt::MouseFocusReason);
                pressRowNumber(section);
            }
        }
        return true;
    }
    if (watched == corner_ && event->type() == QEvent::Paint) {
        paintCorner(corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridTableView::paintCorner(QWidget* corner) {
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The corner is disabled only so that a press selects nothing; it is drawn like the other titles.
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    option.text = model_->cell(0, 0);
    option.textAlignment = model_->alignmentAt(0, 0) | Qt::AlignVCenter;
    QStylePainter painter(corner);
    painter.drawControl(QStyle::CE_Header, option);
}

} // namespace platform
