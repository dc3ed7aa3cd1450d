// The grid control: its rows and columns of texts, the fixed title row and number column, the column
// settings, the row colours and block alignment, the one notification, which only the operator's moves of
// the current cell raise (a click on a row number among them), and the clipboard keys and Delete.
#include "platform/grid/AdvancedGrid.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// A grid of `rows` x `columns` whose cell (r, c) holds "r,c", shown in a window of its own.
struct ShownGrid {
    // Declared before grid, because members are initialised in this order and the grid is created
    // as a child of this window, which also deletes it.
    QWidget window;
    高级表格* grid;
    int moves = 0;

    // Fills the title row and number column too, so (0, 2) holds "0,2". Passing false for show
    // lets a test add widgets and place the focus before the window appears.
    ShownGrid(int rows, int columns, bool show = true) : grid(new 高级表格(&window)) {
        grid->setGeometry(0, 0, 600, 400);
        grid->setRowCount(rows);
        grid->setColumnCount(columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                grid->setCell(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        // Connected only after the cells are filled, so nothing raised during the setup is
        // counted. The lambda keeps a pointer to this struct, which therefore has to stay where it
        // was built.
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
    void clickRowNumber(int row) {
        QHeaderView* header = view()->verticalHeader();
        const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->width() / 2, y));
    }
    bool editorOpen() const {
        const QList<QLineEdit*> editors = view()->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.begin(), editors.end(), [](const QLineEdit* e) { return e->isVisible(); });
    }
    // The grid column of the cursor; 0 when no data cell has it.
    int cursorColumn() const {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? current.column() + 1 : 0;
    }
    // The data cells selected, as "r,c" in grid coordinates, in order.
    QStringList selectedCells() const {
        QModelIndexList indexes = view()->selectionModel()->selectedIndexes();
        std::sort(indexes.begin(), indexes.end());
        QStringList cells;
        for (const QModelIndex& index : indexes)
            cells << QStringLiteral("%1,%2").arg(index.row() + 1).arg(index.column() + 1);
        return cells;
    }
    // Every cell as "r,c=text" where it differs from the "r,c" the grid was made with.
    QStringList changedCells() const {
        QStringList changed;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QString text = grid->cell(r, c); text != QStringLiteral("%1,%2").arg(r).arg(c))
                    changed << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(text);
        return changed;
    }
};

// Records the keys that reach it from a child.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    // Qt passes a key that a child widget ignores on to its parent, so a key ends up in the list
    // only when the grid let it through.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

class AdvancedGridTest : public QObject {
    Q_OBJECT

private slots:
    void rowAndColumnCounts() {
        高级表格 grid;
        // A new grid is its title row and number column alone: one row and one column, with no
        // data cell.
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.columnCount(), 1);
        grid.setRowCount(3);
        grid.setColumnCount(4);
        // Cell (2, 3) is the last of the 3 x 4 grid and so the first to go when it shrinks; (1, 1)
        // lies inside every size set below.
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
        // Widening again tells a dropped text from one merely out of reach: while the grid had two
        // columns, reading column 3 would have given an empty text either way.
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
        // In these points x is the column and y the row, so QPoint(2, 0) is row 0, column 2. Each
        // point leaves the grid on one side only, which tests the four limits separately.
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
        // Header section 1 stands for grid column 2 across the top and for grid row 2 down the
        // side.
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
        // Column 0 is drawn as the view's vertical header, so its width shows up there and not in
        // a column of the view.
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
        // Column 3 comes into being only now. It must start with the default width and type, which
        // shows that the refused settings were not kept for later.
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
        // The blocks are set while only rows 0 to 2 exist, yet rows 5 and 1000 are checked, so a
        // block has to be remembered as a range and not written into the cells present at the
        // time.
        grid.setRowCount(3);
        grid.setBlockDisplay(0, 0, grid.rowCount(), grid.columnCount(), 0);
        // Where blocks overlap, the later call wins. Both corners belong to the block: (1000, 1)
        // and (5, 6) are centred here, and (1001, 1) is not. The next block sets (5, 2) and (5, 3)
        // back to the left but starts at row 1, so the title (0, 3) stays centred.
        grid.setBlockDisplay(0, 0, 1000, 6, 2);
        grid.setBlockDisplay(1, 2, 1000, 3, 1);
        // Rows appended later lie inside the blocks as well.
        grid.setRowCount(1200);
        QCOMPARE(grid.alignmentAt(row, column), centred ? Qt::AlignHCenter : Qt::AlignLeft);
        const QAbstractItemModel* model = grid.view()->model();
        const QVariant shown = row == 0      ? model->headerData(column - 1, Qt::Horizontal, Qt::TextAlignmentRole)
                               : column == 0 ? model->headerData(row - 1, Qt::Vertical, Qt::TextAlignmentRole)
                                             : model->index(row - 1, column - 1).data(Qt::TextAlignmentRole);
        // The corner belongs to neither header's sections, so for it only alignmentAt() is
        // checked.
        if (column != 0 || row != 0)
            QCOMPARE(shown.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                     centred ? Qt::AlignHCenter : Qt::AlignLeft);
    }

    void rowColoursAreDrawn() {
        ShownGrid shown(5, 3);
        // The two colours alternate from row 1: odd rows take the first, even rows the second. E7
        // is 231 and EF is 239, and the value reads the same with red and blue exchanged.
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
            // The sample lies 3 pixels in from the cell's top right corner, which a short text
            // such as "1,2" does not reach.
            const QColor seen = drawn.pixelColor(cell.right() - 3, cell.top() + 3);
            QCOMPARE(seen, row % 2 == 1 ? QColor(255, 255, 255) : QColor(231, 239, 231));
        }
        // With 0 as the first argument the rows have no colour of their own, which rowColour()
        // reports as an invalid QColor.
        shown.grid->setRowColours(0, 0xFFFFFF, 0xE7EFE7);
        QVERIFY(!shown.grid->rowColour(2).isValid());
    }

    void programWritesReachTheViewOnce() {
        ShownGrid shown(1, 3);
        QSignalSpy changed(shown.view()->model(), &QAbstractItemModel::dataChanged);
        shown.grid->setRowCount(2001);
        for (int r = 1; r <= 2000; ++r)
            shown.grid->setCell(r, 2, QStringLiteral("x"));
        // The model gives the new text at once, before the event loop has run; only the signal to
        // the view is held back.
        QCOMPARE(shown.view()->model()->index(1999, 1).data().toString(), QStringLiteral("x"));
        // The 2000 writes are gathered into one signal that arrives once events are processed, and
        // its range runs from the first written row to the last. A signal for each write would
        // make the count 2000.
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
        QTest::addRow("click a row number") << "click row number 4" << 1 << 4;
        QTest::addRow("click the current row's number") << "click row number 2" << 0 << 2;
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
            {"click row number 4", [&] { shown.clickRowNumber(4); }},
            {"click row number 2", [&] { shown.clickRowNumber(2); }},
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

    // A click on a row number puts the cursor on that row in the column it was in (the column of the title
    // clicked last, when it was on the title row) and selects the row, as a spreadsheet does: the next key
    // types into that row.
    void rowNumberClickKeepsTheColumn() {
        ShownGrid shown(6, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.click(2, 3);
        shown.clickRowNumber(4);
        QCOMPARE(shown.grid->currentRow(), 4);
        QCOMPARE(shown.cursorColumn(), 3);
        QCOMPARE(shown.selectedCells(), (QStringList{"4,1", "4,2", "4,3"}));

        shown.clickTitle(2);
        QCOMPARE(shown.grid->currentRow(), 0);
        shown.clickRowNumber(3);
        QCOMPARE(shown.grid->currentRow(), 3);
        QCOMPARE(shown.cursorColumn(), 2);
        QCOMPARE(shown.moves, 4);

        QTest::keyClicks(shown.view(), QStringLiteral("z"));
        auto* editor = shown.view()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(shown.grid->cell(3, 2), QStringLiteral("z"));
        QCOMPARE(shown.changedCells(), QStringList{"3,2=z"});
    }

    // Ctrl+V pastes the clipboard's text from the current cell on, rightwards and downwards as far as the grid
    // reaches, as text copied from a spreadsheet program: tabs between columns, line breaks between rows, a
    // cell holding either quoted. It adds no row, leaves the cursor where it is and writes no title and no
    // row number. The grid has rows 0 to 4 and columns 0 to 3, cell (r, c) holding "r,c".
    void pasteFromTheCurrentCell_data() {
        QTest::addColumn<int>("row"); // 0: the cursor on the title row, by a click on the column's title
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("changed"); // "r,c=text"
        QTest::addRow("one word into the current cell") << 2 << 2 << "x" << QStringList{"2,2=x"};
        QTest::addRow("a block with a last line break") << 2 << 1 << "a\tb\r\nc\td\r\n"
                                                        << QStringList{"2,1=a", "2,2=b", "3,1=c", "3,2=d"};
        QTest::addRow("cut off at the last column") << 1 << 3 << "a\tb\tc" << QStringList{"1,3=a"};
        QTest::addRow("cut off at the last row: no row added") << 3 << 1 << "a\nb\nc" << QStringList{"3,1=a", "4,1=b"};
        QTest::addRow("rows of different lengths")
            << 1 << 1 << "a\tb\tc\nd" << QStringList{"1,1=a", "1,2=b", "1,3=c", "2,1=d"};
        QTest::addRow("empty cells in the block are written empty")
            << 1 << 1 << "a\t\tc\n\nf" << QStringList{"1,1=a", "1,2=", "1,3=c", "2,1=", "3,1=f"};
        QTest::addRow("quoted cells keep their line break, tab and doubled quotes")
            << 1 << 1 << "\"two\nlines\"\t\"x\ty\"\t\"say \"\"hi\"\"\"\r\n"
            << QStringList{"1,1=two\nlines", "1,2=x\ty", "1,3=say \"hi\""};
        QTest::addRow("quotes that do not quote a whole cell are its own")
            << 1 << 1 << "5\" disk\t\"a\" b\t\"open" << QStringList{"1,1=5\" disk", "1,2=\"a\" b", "1,3=\"open"};
        QTest::addRow("Chinese text from a spreadsheet")
            << 4 << 1 << "必答题\t我国的首都是哪座城市？\t北京\r\n"
            << QStringList{"4,1=必答题", "4,2=我国的首都是哪座城市？", "4,3=北京"};
        QTest::addRow("an empty clipboard changes nothing") << 1 << 1 << "" << QStringList{};
        QTest::addRow("the cursor on the title row: nothing written") << 0 << 2 << "x\ty" << QStringList{};
    }
    void pasteFromTheCurrentCell() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QStringList, changed);
        ShownGrid shown(5, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        if (row == 0)
            shown.clickTitle(column);
        else
            shown.click(row, column);
        shown.moves = 0;
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(shown.view(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(shown.changedCells(), changed);
        QCOMPARE(shown.grid->rowCount(), 5);
        QCOMPARE(shown.grid->columnCount(), 4);
        QCOMPARE(shown.grid->currentRow(), row);
        QCOMPARE(shown.cursorColumn(), row == 0 ? 0 : column);
        QCOMPARE(shown.moves, 0);
        QVERIFY(!shown.editorOpen());
        // What the view shows is what the cells hold.
        if (!changed.isEmpty())
            QCOMPARE(shown.view()->model()->index(row - 1, column - 1).data().toString(),
                     shown.grid->cell(row, column));
    }

    // Ctrl+C copies the selected cells as a spreadsheet program does (a block: tabs between columns, line
    // breaks between rows, a cell with a tab or line break quoted), Ctrl+X cuts them, Delete empties them.
    // The selection is made by a click on its first cell and a Shift+click on its last, or by a row number.
    void copyCutAndDelete_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("selection"); // "r,c r,c" (first and last cell) or "row r"
        QTest::addColumn<QString>("clipboard"); // after the key
        QTest::addColumn<QStringList>("changed");
        QTest::addRow("Ctrl+C: the current cell") << "copy"
                                                  << "2,2 2,2"
                                                  << "2,2" << QStringList{};
        QTest::addRow("Ctrl+C: a block") << "copy"
                                         << "2,1 3,2"
                                         << "2,1\t2,2\n3,1\t3,2" << QStringList{};
        QTest::addRow("Ctrl+C: a row by its number") << "copy"
                                                     << "row 3"
                                                     << "3,1\t3,2\t3,3" << QStringList{};
        QTest::addRow("Ctrl+C: texts with a tab, a line break or a first quote are quoted")
            << "copy"
            << "1,1 1,3"
            << "\"a\nb\"\t\"c\td\"\t\"\"\"q\"\"\"" << QStringList{};
        QTest::addRow("Ctrl+X: a block") << "cut"
                                         << "2,1 3,2"
                                         << "2,1\t2,2\n3,1\t3,2" << QStringList{"2,1=", "2,2=", "3,1=", "3,2="};
        QTest::addRow("Delete: a block, the clipboard kept") << "delete"
                                                             << "3,2 4,3"
                                                             << "kept" << QStringList{"3,2=", "3,3=", "4,2=", "4,3="};
        QTest::addRow("Delete: a row by its number") << "delete"
                                                     << "row 2"
                                                     << "kept" << QStringList{"2,1=", "2,2=", "2,3="};
    }
    void copyCutAndDelete() {
        QFETCH(QString, key);
        QFETCH(QString, selection);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, changed);
        ShownGrid shown(5, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const bool quoting = selection == QStringLiteral("1,1 1,3");
        if (quoting) {
            shown.grid->setCell(1, 1, QStringLiteral("a\nb"));
            shown.grid->setCell(1, 2, QStringLiteral("c\td"));
            shown.grid->setCell(1, 3, QStringLiteral("\"q\""));
        }
        const QStringList before = shown.changedCells();
        if (selection.startsWith(QStringLiteral("row "))) {
            shown.clickRowNumber(selection.mid(4).toInt());
        } else {
            const QStringList ends = selection.split(QLatin1Char(' '));
            const auto at = [&](int i, int part) { return ends[i].section(QLatin1Char(','), part, part).toInt(); };
            shown.click(at(0, 0), at(0, 1));
            QTest::mouseClick(shown.view()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              shown.cellCentre(at(1, 0), at(1, 1)));
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        if (key == QStringLiteral("copy"))
            QTest::keyClick(shown.view(), Qt::Key_C, Qt::ControlModifier);
        else if (key == QStringLiteral("cut"))
            QTest::keyClick(shown.view(), Qt::Key_X, Qt::ControlModifier);
        else
            QTest::keyClick(shown.view(), Qt::Key_Delete);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QStringList expected = before;
        expected << changed;
        std::sort(expected.begin(), expected.end());
        QStringList after = shown.changedCells();
        std::sort(after.begin(), after.end());
        QCOMPARE(after, expected);
        QVERIFY(!shown.editorOpen());
    }

    void focusDoesNotNotify() {
        ShownGrid shown(4, 3, false);
        auto* other = new QWidget(&shown.window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 390, 10, 10);
        // The window is still hidden, so Qt remembers this choice and applies it on activation.
        // Otherwise the grid could receive the focus first and already have a cursor.
        other->setFocus(Qt::OtherFocusReason);
        shown.window.show();
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(shown.grid->currentRow(), 0);
        // Tabbing into the grid makes Qt put the cursor on its first cell by itself.
        shown.view()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shown.view()->hasFocus());
        // The cursor did move, from none (reported as row 0) to row 1, so the zero count below is
        // not just a lack of movement.
        QCOMPARE(shown.grid->currentRow(), 1);
        QCOMPARE(shown.moves, 0);
    }

    void emptyGridTakesTheCursorOnItsTitleRow() {
        // With the title row alone there is no data cell: a press on a title is the operator's only move.
        ShownGrid shown(1, 4);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.clickTitle(1);
        // currentRow() is 0 with or without a cursor here, so only the count shows that the press
        // was noticed.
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
        // Return and the keypad's Enter are different keys to Qt, so both are tried.
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Enter);
        // In an open editor Enter ends the edit and goes no further either.
        view->edit(view->currentIndex());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits the text through the event loop after Enter, hence the wait.
        // The parent's list is read only afterwards, so it covers all three presses.
        QTRY_COMPARE(grid->cell(1, 1), QStringLiteral("x"));
        QCOMPARE(parent.keys, QList<int>());
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(AdvancedGridTest)
#include "tst_advanced_grid.moc"
