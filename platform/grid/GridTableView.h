#pragma once

#include <QTableView>

#include <functional>

namespace platform {

class GridModel;

// The view of a grid: the title row as its horizontal header, the number column as its vertical header.
// It tells the operator's moves of the current cell (keys and pointer, a click on a row number among them)
// apart from the moves that Qt makes by itself (on focus, when rows go) and from the program's own changes,
// and reports only the first. Ctrl+C, Ctrl+X and Delete copy, cut and empty the selected cells; Ctrl+V
// pastes from the current cell on (GridClipboard.h); none of them moves the cursor.
class GridTableView : public QTableView {
public:
    GridTableView(GridModel* model, std::function<void()> operatorMovedCursor, QWidget* parent = nullptr);

    // The grid row of the cursor: 0 while it is on the title row or when no cell has it yet.
    int cursorRow() const;

    // Held while the program changes the grid: whatever Qt does to the current index meanwhile is not
    // the operator's doing.
    class ProgramChange {
    public:
        explicit ProgramChange(GridTableView& view) : view_(view) { ++view_.programChanges_; }
        ~ProgramChange() { --view_.programChanges_; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        GridTableView& view_;
    };

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks what runs in its scope as the operator's own action.
    class OperatorAction {
    public:
        explicit OperatorAction(GridTableView& view) : view_(view) { ++view_.operatorActions_; }
        ~OperatorAction() { --view_.operatorActions_; }
        OperatorAction(const OperatorAction&) = delete;
        OperatorAction& operator=(const OperatorAction&) = delete;

    private:
        GridTableView& view_;
    };

    void pressTitleRow(int gridColumn);
    void pressRowNumber(int section);

    // The data cells selected, or the current one when none is; none while the cursor is on the title row.
    QList<QModelIndex> selectedCells() const;
    void copySelectedCells() const;
    void emptySelectedCells();
    void pasteAtCursor();
    void paintCorner(QWidget* corner);

    GridModel* model_;
    std::function<void()> operatorMovedCursor_;
    QWidget* corner_ = nullptr;
    int operatorActions_ = 0;
    int programChanges_ = 0;
    // The title row has no items of its own: a press there puts the cursor on row 0, in that column.
    bool onTitleRow_ = false;
    int titleColumn_ = -1;
};

} // namespace platform
