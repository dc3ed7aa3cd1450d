#pragma once

#include <QWidget>

namespace platform {

// The Qt side of the grid control `高级表格`: the one notification it raises.
class AdvancedGridBase : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    // The operator moved the current cell, with the keys or the pointer. Never raised by the program's own
    // writes nor by the moves that Qt makes by itself (focus, rows that go).
    void currentCellMoved();
};

} // namespace platform
