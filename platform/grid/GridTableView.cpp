#include "GridTableView.h"

#include "GridModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>

namespace platform {

GridTableView::GridTableView(GridModel* model, std::function<void()> operatorMovedCursor, QWidget* parent)
    : QTableView(parent), model_(model), operatorMovedCursor_(std::move(operatorMovedCursor)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    OperatorAction action(*this);
    QTableView::keyPressEvent(event);
}

void GridTableView::mousePressEvent(QMouseEvent* event) {
    OperatorAction action(*this);
    QTableView::mousePressEvent(event);
}

void GridTableView::mouseMoveEvent(QMouseEvent* event) {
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
        ProgramChange change(*this);
        selectionModel()->clear();
    }
    onTitleRow_ = true;
    titleColumn_ = gridColumn;
    if (programChanges_ == 0 && operatorMovedCursor_)
        operatorMovedCursor_();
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
