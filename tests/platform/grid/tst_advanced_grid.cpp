// The grid control: its rows and columns of texts, the fixed title row and number column, the column
// settings, the row colours and block alignment, and the one notification, which only the operator's
// moves of the current cell raise.
#include "grid/AdvancedGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// A grid of `rows` x `columns` whose cell (r, c) holds "r,c", shown in a window of its own.
struct ShownGrid {
    QWidget window;
    高级表格* grid;
    int moves = 0;

    ShownGrid(int rows, int columns, bool show = true) : grid(new 高级表格(&window)) {
        grid->setGeometry(0, 0, 600, 400);
        grid->setRowCount(rows);
        grid->setColumnCount(columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                grid->setCell(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        QObject::connect(grid, &platform::AdvancedGridBase::currentCellMoved, [this] { ++moves; });
        window.resize(600, 400);
        if (show)
            window.show();
    }

    QTableView* view() const { return grid->view(); }
    // The centre of grid cell (row, column) in the view's viewport; data cells only.
    QPoint cellCentre(int row, int column) const {
        return view()->visualRect(view()->model()->index(row - 1, column - 1)).center();
    }
    void click(int row, int column) {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    void clickTitle(int column) {
        QHeaderView* header = view()->horizontalHeader();
        const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

// Records the keys that reach it from a child.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

class AdvancedGridTest : public QObject {
    Q_OBJECT

private slots:
    void rowAndColumnCounts() {
        高级表格 grid;
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.columnCount(), 1);
        grid.setRowCount(3);
        grid.setColumnCount(4);
        grid.setCell(2, 3, QStringLiteral("kept"));
        grid.setCell(1, 1, QStringLiteral("also kept"));

        grid.setRowCount(6); // appends empty rows
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.cell(2, 3), QStringLiteral("kept"));
        QCOMPARE(grid.cell(5, 3), QString());
        QCOMPARE(grid.view()->model()->rowCount(), 5); // the title row is the header

        grid.setColumnCount(7);
        QCOMPARE(grid.cell(2, 3), QStringLiteral("kept"));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("also kept"));
        grid.setColumnCount(2); // drops the last columns only
        QCOMPARE(grid.cell(1, 1), QStringLiteral("also kept"));
        QCOMPARE(grid.cell(2, 3), QString());
        grid.setColumnCount(4);
        QCOMPARE(grid.cell(2, 3), QString()); // a dropped cell does not come back

        grid.setRowCount(2);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("also kept"));
        QCOMPARE(grid.view()->model()->rowCount(), 1);

        // A count below 0 leaves the grid as it is.
        grid.setRowCount(-1);
        grid.setColumnCount(-1);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.columnCount(), 4);
    }

    void cellsOutsideTheGrid() {
        高级表格 grid;
        grid.setRowCount(2);
        grid.setColumnCount(2);
        for (const QPoint at : {QPoint(2, 0), QPoint(0, 2), QPoint(-1, 0), QPoint(0, -1)}) {
            grid.setCell(at.y(), at.x(), QStringLiteral("x"));
            QCOMPARE(grid.cell(at.y(), at.x()), QString());
        }
        grid.setRowCount(3);
        grid.setColumnCount(3);
        QCOMPARE(grid.cell(2, 2), QString()); // the refused write left nothing behind
    }

    void titleRowAndNumberColumnAreFixed() {
        高级表格 grid;
        grid.setRowCount(3);
        grid.setColumnCount(3);
        grid.setCell(0, 0, QStringLiteral("题号"));
        grid.setCell(0, 2, QStringLiteral("题目"));
        grid.setCell(2, 0, QStringLiteral("2"));
        grid.setCell(2, 2, QStringLiteral("问题"));
        const QAbstractItemModel* model = grid.view()->model();
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("题目"));
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("问题"));
        QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);

        // An edit by the operator reaches the cell.
        QVERIFY(grid.view()->model()->setData(model->index(0, 0), QStringLiteral("typed")));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("typed"));
    }

    void columnSettings() {
        高级表格 grid;
        grid.setColumnCount(3);
        grid.setColumnWidth(0, 40);
        grid.setColumnWidth(2, 260);
        grid.setColumnType(0, 2);
        grid.setNumberColumnSetting(0, 7);
        QCOMPARE(grid.columnWidth(0), 40);
        QCOMPARE(grid.view()->verticalHeader()->width(), 40);
        QCOMPARE(grid.columnWidth(2), 260);
        QCOMPARE(grid.view()->columnWidth(1), 260);
        QCOMPARE(grid.columnWidth(1), 60); // the default width
        QCOMPARE(grid.columnType(0), 2);
        QCOMPARE(grid.columnType(1), 1);
        QCOMPARE(grid.numberColumnSetting(0), 7);

        // Settings of columns the grid does not have are not carried out.
        grid.setColumnWidth(3, 99);
        grid.setColumnType(3, 2);
        grid.setColumnCount(4);
        QCOMPARE(grid.columnWidth(3), 60);
        QCOMPARE(grid.columnType(3), 1);
    }

    void blockDisplay_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("centred");
        QTest::addRow("title row") << 0 << 3 << true;
        QTest::addRow("number column") << 5 << 0 << true;
        QTest::addRow("corner") << 0 << 0 << true;
        QTest::addRow("type column") << 5 << 1 << true;
        QTest::addRow("question column, left") << 5 << 2 << false;
        QTest::addRow("answer column, left") << 5 << 3 << false;
        QTest::addRow("time column: the second block ends at column 3") << 5 << 4 << true;
        QTest::addRow("last column: the first block reaches column 6") << 5 << 6 << true;
        QTest::addRow("row 1000, last of the blocks") << 1000 << 1 << true;
        QTest::addRow("row 1001, beyond the blocks") << 1001 << 1 << false;
    }
    void blockDisplay() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, centred);
        高级表格 grid;
        grid.setColumnCount(7);
        grid.setRowCount(3);
        grid.setBlockDisplay(0, 0, grid.rowCount(), grid.columnCount(), 0);
        grid.setBlockDisplay(0, 0, 1000, 6, 2);
        grid.setBlockDisplay(1, 2, 1000, 3, 1);
        // Rows appended later lie inside the blocks as well.
        grid.setRowCount(1200);
        QCOMPARE(grid.alignmentAt(row, column), centred ? Qt::AlignHCenter : Qt::AlignLeft);
        const QAbstractItemModel* model = grid.view()->model();
        const QVariant shown = row == 0      ? model->headerData(column - 1, Qt::Horizontal, Qt::TextAlignmentRole)
                               : column == 0 ? model->headerData(row - 1, Qt::Vertical, Qt::TextAlignmentRole)
                                             : model->index(row - 1, column - 1).data(Qt::TextAlignmentRole);
        if (column != 0 || row != 0)
            QCOMPARE(shown.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                     centred ? Qt::AlignHCenter : Qt::AlignLeft);
    }

    void rowColoursAreDrawn() {
        ShownGrid shown(5, 3);
        shown.grid->setRowColours(1, 0xFFFFFF, 0xE7EFE7);
        QCOMPARE(shown.grid->rowColour(1), QColor(255, 255, 255));
        QCOMPARE(shown.grid->rowColour(2), QColor(231, 239, 231));
        QCOMPARE(shown.grid->rowColour(3), QColor(255, 255, 255));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QCoreApplication::processEvents();
        const QImage drawn = shown.view()->viewport()->grab().toImage();
        // Just inside each row's left edge, away from the text.
        for (int row = 1; row <= 4; ++row) {
            const QRect cell = shown.view()->visualRect(shown.view()->model()->index(row - 1, 1));
            const QColor seen = drawn.pixelColor(cell.right() - 3, cell.top() + 3);
            QCOMPARE(seen, row % 2 == 1 ? QColor(255, 255, 255) : QColor(231, 239, 231));
        }
        shown.grid->setRowColours(0, 0xFFFFFF, 0xE7EFE7);
        QVERIFY(!shown.grid->rowColour(2).isValid());
    }

    void programWritesReachTheViewOnce() {
        ShownGrid shown(1, 3);
        QSignalSpy changed(shown.view()->model(), &QAbstractItemModel::dataChanged);
        shown.grid->setRowCount(2001);
        for (int r = 1; r <= 2000; ++r)
            shown.grid->setCell(r, 2, QStringLiteral("x"));
        QCOMPARE(shown.view()->model()->index(1999, 1).data().toString(), QStringLiteral("x"));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1999);
    }

    // The program's writes reach the view later, together: that notice must not put an editor that opened
    // meanwhile back to the text it first showed, dropping what the operator typed (the last-row rule writes
    // every row as the cursor reaches the last one, and the operator types on at once).
    void typingRightAfterAProgramWriteIsKept() {
        ShownGrid shown(5, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.click(2, 1);
        shown.grid->setCell(1, 0, QStringLiteral("1"));
        shown.grid->setCell(4, 3, QStringLiteral("0"));
        QTest::keyClicks(shown.view(), QStringLiteral("a"));
        auto* editor = shown.view()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("bc"));
        QCoreApplication::processEvents();
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(shown.grid->cell(2, 1), QStringLiteral("abc"));
        QCOMPARE(shown.view()->model()->index(3, 2).data().toString(), QStringLiteral("0"));
    }

    void operatorMoves_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("rowAfter");
        // The grid has rows 0 to 5; each action starts with the cursor on cell (2, 1), set by a click.
        QTest::addRow("Down key") << "down" << 1 << 3;
        QTest::addRow("Tab key") << "tab" << 1 << 2;
        QTest::addRow("Up key at row 1 stays") << "up at first row" << 1 << 1;
        QTest::addRow("click another cell") << "click (4, 2)" << 1 << 4;
        QTest::addRow("click the current cell") << "click (2, 1)" << 0 << 2;
        QTest::addRow("Tab in an open editor") << "editor tab" << 1 << 2;
        QTest::addRow("click on the title row") << "click title" << 1 << 0;
        QTest::addRow("two clicks on one title") << "click title twice" << 1 << 0;
        QTest::addRow("typing into a cell") << "type" << 0 << 2;
        QTest::addRow("program writes and appends rows") << "program writes" << 0 << 2;
        QTest::addRow("rows removed under the cursor") << "remove rows" << 0 << 1;
    }
    void operatorMoves() {
        QFETCH(QString, action);
        QFETCH(int, notifications);
        QFETCH(int, rowAfter);
        ShownGrid shown(6, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.click(2, 1);
        QCOMPARE(shown.grid->currentRow(), 2);
        shown.moves = 0;

        const std::map<QString, std::function<void()>> actions = {
            {"down", [&] { QTest::keyClick(shown.view(), Qt::Key_Down); }},
            {"tab", [&] { QTest::keyClick(shown.view(), Qt::Key_Tab); }},
            {"up at first row",
             [&] {
                 QTest::keyClick(shown.view(), Qt::Key_Up);
                 QTest::keyClick(shown.view(), Qt::Key_Up);
             }},
            {"click (4, 2)", [&] { shown.click(4, 2); }},
            {"click (2, 1)", [&] { shown.click(2, 1); }},
            {"editor tab",
             [&] {
                 shown.view()->edit(shown.view()->currentIndex());
                 auto* editor = shown.view()->viewport()->findChild<QLineEdit*>();
                 QVERIFY(editor);
                 QTest::keyClick(editor, Qt::Key_Tab);
             }},
            {"click title", [&] { shown.clickTitle(2); }},
            {"click title twice",
             [&] {
                 shown.clickTitle(2);
                 shown.clickTitle(2);
             }},
            {"type", [&] { QTest::keyClicks(shown.view(), QStringLiteral("abc")); }},
            {"program writes",
             [&] {
                 shown.grid->setCell(2, 1, QStringLiteral("new"));
                 shown.grid->setRowCount(9);
                 shown.grid->setColumnCount(7);
             }},
            {"remove rows", [&] { shown.grid->setRowCount(2); }},
        };
        actions.at(action)();
        QCoreApplication::processEvents();
        QCOMPARE(shown.moves, notifications);
        QCOMPARE(shown.grid->currentRow(), rowAfter);
    }

    void focusDoesNotNotify() {
        ShownGrid shown(4, 3, false);
        auto* other = new QWidget(&shown.window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 390, 10, 10);
        other->setFocus(Qt::OtherFocusReason);
        shown.window.show();
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(shown.grid->currentRow(), 0);
        // Tabbing into the grid makes Qt put the cursor on its first cell by itself.
        shown.view()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shown.view()->hasFocus());
        QCOMPARE(shown.grid->currentRow(), 1);
        QCOMPARE(shown.moves, 0);
    }

    void emptyGridTakesTheCursorOnItsTitleRow() {
        // With the title row alone there is no data cell: a press on a title is the operator's only move.
        ShownGrid shown(1, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.clickTitle(1);
        QCOMPARE(shown.moves, 1);
        QCOMPARE(shown.grid->currentRow(), 0);
    }

    void enterStaysInTheGrid() {
        KeyRecorder parent;
        auto* grid = new 高级表格(&parent);
        grid->setRowCount(3);
        grid->setColumnCount(3);
        parent.show();
        QTableView* view = grid->view();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Enter);
        // In an open editor Enter ends the edit and goes no further either.
        view->edit(view->currentIndex());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(grid->cell(1, 1), QStringLiteral("x"));
        QCOMPARE(parent.keys, QList<int>());
    }
};

QTEST_MAIN(AdvancedGridTest)
#include "tst_advanced_grid.moc"
