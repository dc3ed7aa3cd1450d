// The two editing rules of the question grid: the last-row rule on the operator's moves of the cursor (a
// click on a row number among them, and the first question of an empty bank), and the reset of the drawn
// flags.
#include "tests/question_bank/BankFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
using F = BankFixture;

// The centre of a data cell, of a row number and of a title in their parts of the view.
QPoint cellCentre(QTableView* view, int row, int column) {
    return view->visualRect(view->model()->index(row - 1, column - 1)).center();
}
QPoint rowNumberCentre(QTableView* view, int row) {
    QHeaderView* header = view->verticalHeader();
    return {header->width() / 2, header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2};
}
QPoint titleCentre(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    return {header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2, header->height() / 2};
}

// Types `text` into the cell under the cursor, as the operator does: its first key opens the cell's editor,
// which takes the rest; Enter ends the edit.
void typeIntoCursorCell(QTableView* view, const QString& text) {
    QTest::keyClicks(view, text.left(1));
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// Puts the grid's cursor on `row` as a click of the operator's would, but without the notification.
void placeCursor(高级表格* grid, int row) {
    // Grid row 0 is the title row and has no index in the view's model, so grid row 2 is model row
    // 1. For row 0 the cursor stays where the window left it.
    if (row >= 1)
        grid->view()->setCurrentIndex(grid->view()->model()->index(row - 1, 0));
}
} // namespace

class BankEditingTest : public QObject {
    Q_OBJECT

private slots:
    void lastRowRule_data() {
        QTest::addColumn<QStringList>("rows");
        // Cursors count grid rows with the titles as row 0, so with four data rows the last one is
        // row 4.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QStringList>("expected");
        // The "x" and the lone blank flag show that numbers and flags are overwritten whatever
        // they held: on the last row they become "4" and "0".
        const QStringList four{"1|必答题|甲|a|30||1", "2|抢答题|乙|b|20||0", "|||||| ", "x|风险题|丁|d|60|10|1"};
        QTest::addRow("cursor on any row but the last: nothing changes") << four << 2 << four;
        QTest::addRow("cursor on the last row: renumbered, flags 0, one blank row")
            << four << 4
            << QStringList{"1|必答题|甲|a|30||0", "2|抢答题|乙|b|20||0", "3||||||0", "4|风险题|丁|d|60|10|0", "||||||"};
        QTest::addRow("title row alone, cursor on row 0: one blank row, nothing numbered")
            << QStringList{} << 0 << QStringList{"||||||"};
        QTest::addRow("the appended row gets its number when the cursor reaches it")
            << QStringList{"1|必答题|甲|a|30||1", "||||||"} << 2
            << QStringList{"1|必答题|甲|a|30||0", "2||||||0", "||||||"};
    }
    // Calls the rule directly because placing the cursor raises no notification; the cursor is
    // checked first, since the rule's outcome depends on it.
    void lastRowRule() {
        QFETCH(QStringList, rows);
        QFETCH(int, cursor);
        QFETCH(QStringList, expected);
        F f;
        题库维护窗口& w = f.open({});
        f.setGridRows(rows);
        placeCursor(w.高级表格1, cursor);
        QCOMPARE(w.高级表格1->currentRow(), cursor);
        w.表格末行追加();
        QCOMPARE(f.gridRows(), expected);
        // Column 1 of row 0 must still hold its title, which shows that the rule's writes began
        // below the title row.
        QCOMPARE(f.rowText(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("题型"));
    }

    void resetDrawnFlags_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        // Only the last row's type decides: row 2 has no type either, yet its flag becomes "0",
        // while row 3's is emptied.
        QTest::addRow("last row without a type: its flag emptied")
            << QStringList{"1|必答题|甲|a|30||1", "2||||||", "3||||||1"}
            << QStringList{"1|必答题|甲|a|30||0", "2||||||0", "3||||||"};
        QTest::addRow("last row with a type: every flag 0")
            << QStringList{"1|必答题|甲|a|30||1", "2|风险题|乙|b|30|20|1"}
            << QStringList{"1|必答题|甲|a|30||0", "2|风险题|乙|b|30|20|0"};
        QTest::addRow("a type of blanks is not empty")
            << QStringList{"1|必答题|甲|a|30||1", "2| |||||1"} << QStringList{"1|必答题|甲|a|30||0", "2| |||||0"};
        QTest::addRow("no data rows: the title row is left alone") << QStringList{} << QStringList{};
    }
    void resetDrawnFlags() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        F f;
        题库维护窗口& w = f.open({});
        f.setGridRows(rows);
        w.按钮1->click();
        QCOMPARE(f.gridRows(), expected);
        QCOMPARE(f.rowText(0).section(QLatin1Char('|'), 6), QStringLiteral("是否抽过"));
        // The extra one is the title row, which rowCount() includes.
        QCOMPARE(w.高级表格1->rowCount(), rows.size() + 1); // nothing appended
        // The database was opened without questions, so a single row here would mean that the
        // reset had written to it.
        QVERIFY(f.bank().isEmpty());                        // and nothing stored
    }

    void operatorReachingTheLastRowAppendsOne() {
        F f;
        // Both questions start as drawn, so a "0" in the grid later proves that the rule ran.
        题库维护窗口& w =
            f.open({F::question("必答题", "甲", "a", "30", "", "1"), F::question("必答题", "乙", "b", "30", "", "1")});
        w.show();
        // The click position comes from the view's layout, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* view = w.高级表格1->view();
        // Row 1 leaves the rule alone; the Down key onto row 2, the last, runs it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
        QCOMPARE(w.高级表格1->rowCount(), 3);
        QTest::keyClick(view, Qt::Key_Down);
        // The append leaves the cursor on row 2, which is then no longer the last row.
        QCOMPARE(w.高级表格1->currentRow(), 2);
        QCOMPARE(f.gridRows(), (QStringList{"1|必答题|甲|a|30||0", "2|必答题|乙|b|30||0", "||||||"}));
        // Writes of the program's own, a resize included, run no rule.
        w.高级表格1->setRowCount(4);
        w.全部设为未抽();
        QCOMPARE(w.高级表格1->rowCount(), 4);
        QVERIFY(f.messages.isEmpty());
    }

    // A click on a row number puts the cursor on that row, in the column it was in: what is typed next goes
    // into that question. On the last row it runs the last-row rule, as any other move there does.
    void rowNumberClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("a row in the middle")
            << 2 << QStringList{"1|必答题|甲|a|30||1", "2|必答题|new|b|30||1", "3|必答题|丙|c|30||1"};
        QTest::addRow("the last row: renumbered, flags 0, one blank row")
            << 3 << QStringList{"1|必答题|甲|a|30||0", "2|必答题|乙|b|30||0", "3|必答题|new|c|30||0", "||||||"};
    }
    void rowNumberClick() {
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        F f;
        题库维护窗口& w =
            f.open({F::question("必答题", "甲", "a", "30", "", "1"), F::question("必答题", "乙", "b", "30", "", "1"),
                    F::question("必答题", "丙", "c", "30", "", "1")});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* view = w.高级表格1->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 2));
        QTest::mouseClick(view->verticalHeader()->viewport(), Qt::LeftButton, {}, rowNumberCentre(view, row));
        QCOMPARE(w.高级表格1->currentRow(), row);
        typeIntoCursorCell(view, QStringLiteral("new"));
        QTRY_COMPARE(f.gridRows(), expected);
    }

    // An empty bank shows the titles alone, with no cell to type into: a click on a title puts the cursor on
    // the title row, its last row, and the rule adds the blank row for the first question.
    void firstQuestionIntoAnEmptyBank() {
        F f;
        题库维护窗口& w = f.open({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* view = w.高级表格1->view();
        QCOMPARE(w.高级表格1->rowCount(), 1);
        QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCentre(view, 1));
        QCOMPARE(f.gridRows(), QStringList{"||||||"});
        // The cursor on it numbers it and adds the next blank row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 1));
        typeIntoCursorCell(view, QStringLiteral("x"));
        QTRY_COMPARE(f.gridRows(), (QStringList{"1|x|||||0", "||||||"}));
        w.按钮2->click();
        QCOMPARE(f.bank(), (QStringList{"x|||||0", "|||||"}));
    }
};

// The window and its views are widgets, so the test needs the QApplication that this macro
// creates.
QTEST_MAIN(BankEditingTest)
#include "tst_bank_editing.moc"
