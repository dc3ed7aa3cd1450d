// The question bank window: its stored layout, the fill of the grid from 题库, the count check of the
// fill routine, a fill that fails at any of its reads or meets another program's write, its opening from
// the contest screen, and the keys that close it or must not save.
#include "contest/MainWindow.h"
#include "question_bank/BankWindowDefinition.h"
#include "question_bank/QueryFill.h"
#include "tests/question_bank/BankFixture.h"
#include "tests/support/ProgramActingMidRead.h"
#include "tests/support/TestFiles.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {
using F = BankFixture;

const QString kTitles = QStringLiteral("题号|题型|题                   目|答       案|限时|分值|是否抽过");

// The ink of a drawing: per row, how many pixels differ clearly from the background.
QList<int> inkPerRow(const QImage& image, const QColor& background) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                             std::abs(c.blue() - background.blue())}) > 32
                       ? 1
                       : 0;
        }
        rows << ink;
    }
    return rows;
}

// The first and last rows with ink, and the ink in all; (-1, -1, 0) for none.
struct InkExtent {
    int first = -1;
    int last = -1;
    int total = 0;
};
InkExtent inkExtent(const QList<int>& rows) {
    InkExtent extent;
    for (int y = 0; y < rows.size(); ++y) {
        if (rows[y] == 0)
            continue;
        extent.first = extent.first < 0 ? y : extent.first;
        extent.last = y;
        extent.total += rows[y];
    }
    return extent;
}

const QStringList kThreeQuestions{BankFixture::question("必答题", "甲", "答甲", "30", "", "1"),
                                  BankFixture::question("抢答题", "乙", "答乙", "20", "", "0"),
                                  BankFixture::question("风险题", "丙", "答丙", "60", "20", "1")};
// "确       定" on a window whose grid never held the bank: an "错误" box says it cannot save.
void saveIsRefused(F& f, 题库维护窗口& w) {
    w.show();
    f.messages.clear();
    w.按钮2->click();
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
    QVERIFY2(f.messages[0].text.contains(QStringLiteral("不能保存")), qPrintable(f.messages[0].text));
}

} // namespace

class BankWindowTest : public QObject {
    Q_OBJECT

private slots:
    void storedLayout() {
        F f;
        题库维护窗口& w = f.open({});
        QCOMPARE(w.windowTitle(), QStringLiteral("题库维护"));
        // The size expected below leaves 6 pixels of width and 31 of height to the frame and title
        // bar, so it makes sense only for a window that has them.
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        // 709 x 580 with the frame and title bar: the client area is what they leave.
        QCOMPARE(w.size(), QSize(703, 549));
        for (const char* name : {"标签1", "按钮5", "按钮4", "高级表格1", "按钮2", "按钮1"}) {
            QWidget* unit = w.unit(name);
            // The null check comes first, so a unit missing under its stored name fails with that
            // name instead of crashing. The whole rectangle must lie inside the client area: the
            // grid, for example, ends at 6 + 690 = 696 of 703 pixels.
            QVERIFY2(unit && QRect(QPoint(0, 0), w.size()).contains(unit->geometry()), name);
            // The window is not shown yet, so isVisible() would be false for every unit.
            // isHidden() is true only for a unit that was itself hidden.
            QVERIFY2(!unit->isHidden(), name);
        }
        QCOMPARE(w.标签1->geometry(), QRect(8, 21, 432, 24));
        QCOMPARE(w.按钮5->geometry(), QRect(446, 14, 152, 40));
        QCOMPARE(w.按钮4->geometry(), QRect(608, 14, 88, 40));
        QCOMPARE(w.高级表格1->geometry(), QRect(6, 64, 690, 432));
        QCOMPARE(w.按钮2->geometry(), QRect(190, 503, 120, 40));
        QCOMPARE(w.按钮1->geometry(), QRect(392, 503, 120, 40));
        QCOMPARE(w.标签1->text(), QStringLiteral("建议从excel文件导入试题，也可手动录入"));
        QCOMPARE(w.按钮5->text(), QStringLiteral("打开EXCEL模板"));
        QCOMPARE(w.按钮4->text(), QStringLiteral("导  入"));
        QCOMPARE(w.按钮2->text(), QStringLiteral("确       定"));
        QCOMPARE(w.按钮1->text(), QStringLiteral("全部设为未抽"));
        QCOMPARE(w.通用对话框1.filter, QStringLiteral("excel文件|*.xls"));

        const QFont advice = w.标签1->font();
        QVERIFY(advice.bold());
        QVERIFY(advice.italic());
        // pixelSize() gives -1 for a font set in points, so this also requires the size to be set
        // in pixels.
        QCOMPARE(advice.pixelSize(), 21);
        QCOMPARE(w.标签1->palette().color(QPalette::WindowText), QColor(0, 128, 0));

        // Tab runs through the units in their stored order and round again.
        w.show();
        w.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // key clicks below are sent to whatever it returns.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.按钮5->setFocus(Qt::TabFocusReason);
        QList<QWidget*> chain{QApplication::focusWidget()};
        // Five Tabs after the starting button give six entries. The sixth must be 按钮5 again, which
        // proves that the chain closes.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chain << QApplication::focusWidget();
        }
        // The grid appears as its inner view, because that is the widget that takes the focus. The
        // label takes none and is absent from the chain.
        QCOMPARE(chain, (QList<QWidget*>{w.按钮5, w.按钮4, w.高级表格1->view(), w.按钮2, w.按钮1, w.按钮5}));
        // Enter in a dialog clicks a default or auto-default button. With both flags off on all
        // four, Enter cannot reach 按钮2, which saves.
        for (QPushButton* button : {w.按钮5, w.按钮4, w.按钮2, w.按钮1})
            QVERIFY(!button->autoDefault() && !button->isDefault());
    }

    // The advice line shows whole glyphs in its 24-pixel box with the desktop's Chinese face, whose line is
    // taller than the box: no stroke (the comma's tail below the baseline, for one) is cut at an edge. The
    // label drawn in the window is compared with the same text drawn where nothing can cut it.
    void adviceLabelShowsWholeGlyphs() {
        F f;
        题库维护窗口& w = f.open({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* label = w.标签1;
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(label->geometry(), QRect(8, 21, 432, 24));
        const QColor background = w.palette().color(QPalette::Window);
        const QImage drawn = w.grab(label->geometry()).toImage();
        const QList<int> rows = inkPerRow(drawn, background);

        QImage free(label->width(), 3 * label->height(), QImage::Format_ARGB32);
        free.setDevicePixelRatio(drawn.devicePixelRatio());
        free.fill(background);
        {
            QPainter painter(&free);
            painter.setFont(label->font());
            painter.setPen(QColor(0, 128, 0));
            painter.drawText(QPointF(0, 2 * label->height()), label->text());
        }
        const InkExtent whole = inkExtent(inkPerRow(free, background));
        const InkExtent shown = inkExtent(rows);
        QVERIFY(whole.total > 0);
        QStringList perRow;
        for (int ink : rows)
            perRow << QString::number(ink);
        const QString profile = QStringLiteral("ink per row in the label: %1; drawn free: %2 rows, %3 in all")
                                    .arg(perRow.join(QLatin1Char(' ')), QString::number(whole.last - whole.first + 1),
                                         QString::number(whole.total));
        QVERIFY2(rows.first() == 0 && rows.last() == 0, qPrintable(profile));
        QVERIFY2(shown.last - shown.first == whole.last - whole.first, qPrintable(profile));
        QVERIFY2(std::abs(shown.total - whole.total) <= whole.total / 50, qPrintable(profile));
    }

    void shownCentred() {
        F f;
        题库维护窗口& w = f.open({});
        w.show();
        // The frame's size is known only once the window system has shown the window, and
        // frameGeometry() below depends on it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint centre = w.screen()->availableGeometry().center();
        // QRect::center() rounds to whole pixels, so an even width or height can put the centre
        // one pixel off on each axis. The tolerance of 2 covers both.
        QVERIFY2((w.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(w.frameGeometry().x()).arg(w.frameGeometry().y())));
    }

    void fill_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("empty bank: the title row alone") << QStringList{} << QStringList{};
        QTest::addRow("three questions, numbered")
            << QStringList{F::question("必答题", "甲", "答甲", "30", "", "0"),
                           F::question("抢答题", "乙", "答乙", "20", "", "1"),
                           F::question("风险题", "丙", "答丙", "60", "20", "0")}
            << QStringList{"1|必答题|甲|答甲|30||0", "2|抢答题|乙|答乙|20||1", "3|风险题|丙|答丙|60|20|0"};
        QTest::addRow("a field with no value shows an empty cell")
            << QStringList{"insert into 题库 (类型, 题目) values ('必答题', '只有题目')"}
            << QStringList{"1|必答题|只有题目||||"};
        QTest::addRow("rows in the database's order, unsorted")
            << QStringList{"insert into 题库 (编号, 类型, 题目) values (9, '必答题', '九')",
                           "insert into 题库 (编号, 类型, 题目) values (2, '必答题', '二')",
                           "insert into 题库 (编号, 类型, 题目) values (5, '必答题', '五')"}
            << QStringList{"1|必答题|二||||", "2|必答题|五||||", "3|必答题|九||||"};
        QTest::addRow("texts exactly as stored: a trailing blank, a quote")
            << QStringList{F::question("必答题 ", "It's \"quoted\"", " 答 ", "30", "15", "2")}
            << QStringList{"1|必答题 |It's \"quoted\"| 答 |30|15|2"};
    }
    void fill() {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, rows);
        F f;
        题库维护窗口& w = f.open(statements);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w.高级表格1->rowCount(), rows.size() + 1);
        QCOMPARE(w.高级表格1->columnCount(), 7);
        QCOMPARE(f.rowText(0), kTitles);
        QCOMPARE(f.gridRows(), rows);
        // The window's read has ended: another program can write the file while the window is open.
        QVERIFY(f.execute(QStringLiteral("update 题库 set 限时 = 限时")));
        // The order is the one the database gives for the statement, no value read as the empty text.
        const QStringList stored = f.bank(QStringLiteral(" "));
        QCOMPARE(stored.size(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rows[r].section(QLatin1Char('|'), 1),
                     QString(stored[r]).replace(QStringLiteral("<null>"), QString()));
    }

    void columnsAndLook() {
        F f;
        // Two questions are the fewest that show both row colours checked below.
        题库维护窗口& w = f.open({F::question("必答题", "甲"), F::question("必答题", "乙")});
        高级表格* grid = w.高级表格1;
        const QList<int> widths{40, 80, 260, 142, 40, 40, 68};
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(grid->columnWidth(c), widths[c]);
            QCOMPARE(grid->columnType(c), c == 0 ? 2 : 1);
        }
        QCOMPARE(grid->numberColumnSetting(0), 0);
        QVERIFY(!grid->isHidden());
        QCOMPARE(grid->rowColour(1), QColor(255, 255, 255));
        QCOMPARE(grid->rowColour(2), QColor(231, 239, 231));
        // Centred everywhere but the question and answer texts of the data rows.
        QCOMPARE(grid->alignmentAt(0, 2), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(1, 0), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(1, 1), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(1, 2), Qt::AlignLeft);
        QCOMPARE(grid->alignmentAt(2, 3), Qt::AlignLeft);
        QCOMPARE(grid->alignmentAt(2, 4), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(2, 6), Qt::AlignHCenter);
    }

    void countCheck_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<bool>("refused");
        const QList<int> seven{40, 80, 260, 142, 40, 40, 68};
        QTest::addRow("one title short") << seven << 列标题表.mid(1) << 列类型表 << true;
        QTest::addRow("one width short") << seven.mid(1) << 列标题表 << 列类型表 << true;
        QTest::addRow("one type too many") << seven << 列标题表 << (QList<int>(列类型表) << 1) << true;
        QTest::addRow("seven of each") << seven << 列标题表 << 列类型表 << false;
    }
    void countCheck() {
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, types);
        QFETCH(bool, refused);
        F f;
        makeTestDatabase(f.workDir.path(), {F::question("必答题", "甲")});
        数据库连接 connection;
        QVERIFY(connection.connect(f.databasePath, QString()));
        记录集 set;
        set.bind(connection);
        高级表格 grid;
        grid.setCell(0, 0, QStringLiteral("untouched"));
        // A statement that would show if it ran.
        const platform::Result<> filled =
            查询结果填表(set, QStringLiteral("delete from 题库"), grid, widths, titles, types, 0);
        if (refused) {
            QVERIFY(!filled);
            QCOMPARE(filled.failure().code, platform::FailureCode::MismatchedColumns);
            QCOMPARE(f.messages.size(), 1);
            QCOMPARE(f.messages[0].text,
                     QStringLiteral("查询字段的数量+1，列标题的数量，列宽的数量，列类型的数量不一致。"));
            QCOMPARE(f.messages[0].title, QString());
            QCOMPARE(grid.cell(0, 0), QStringLiteral("untouched"));
            QCOMPARE(grid.rowCount(), 1);
            QCOMPARE(f.bank().size(), 1);
        } else {
            QVERIFY(f.messages.isEmpty());
            QCOMPARE(grid.cell(0, 0), QStringLiteral("题号"));
            QCOMPARE(f.bank().size(), 0);
        }
    }

    void failedFillIsReportedAndTheSaveRefused_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("message");
        QTest::addRow("a field missing")
            << QStringList{"drop table 题库",
                           "create table 题库 (编号 integer primary key, 类型 text, 题目 text, 答案 text, 限时 text, "
                           "分值 text)",
                           "insert into 题库 (类型, 题目) values ('必答题', '留下')"}
            << "无法打开数据库文件：";
        QTest::addRow("the table missing") << QStringList{"drop table 题库"} << "无法打开数据库文件：";
        QTest::addRow("no data.mdb") << QStringList{} << "无法打开数据库文件：";
    }
    void failedFillIsReportedAndTheSaveRefused() {
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        F f;
        if (statements.isEmpty())
            f.openOnWhatIsThere();
        else
            f.open(statements);
        题库维护窗口& w = *f.window;
        // The box comes over the window once it is shown, as its opener shows it.
        QVERIFY(f.messages.isEmpty());
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages[0].text.startsWith(message), qPrintable(f.messages[0].text));
        QVERIFY(f.messages[0].text.size() > message.size()); // with the reason
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        // The titles stand, with no data rows.
        QCOMPARE(w.高级表格1->rowCount(), 1);
        QCOMPARE(f.rowText(0), kTitles);

        // Even once the bank could be written, a grid that never held it must not replace it.
        if (statements.size() > 1)
            QVERIFY(f.execute(QStringLiteral("alter table 题库 add column 是否抽过 text")));
        const QStringList before = f.bank();
        saveIsRefused(f, w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.bank(), before);
        QVERIFY(w.isVisible());
        QCOMPARE(f.contestScreen->closes, 0);
    }

    // Another program changes the file while the window reads it: the window's count and every row it reads
    // see one state of the file, so the grid holds the whole bank as it stood, and a save stores exactly it.
    // The moments are the record set's own statements after the open: its count, then its read of the rows.
    void fillSeesOneStateOfTheFile_data() {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QStringList>("statements");
        QTest::addRow("the write lock taken before the count")
            << "select count(*) from (" << QStringList{"begin exclusive"};
        QTest::addRow("the write lock taken before the rows are read")
            << "select * from (" << QStringList{"begin exclusive"};
        QTest::addRow("a question deleted before the rows are read")
            << "select * from (" << QStringList{"delete from 题库 where 题目 = '乙'"};
    }
    void fillSeesOneStateOfTheFile() {
        QFETCH(QString, moment);
        QFETCH(QStringList, statements);
        F f;
        f.databasePath = makeTestDatabase(f.workDir.path(), kThreeQuestions);
        const QStringList before = f.bank();
        题库维护窗口* w = nullptr;
        {
            ProgramActingMidRead other(f.databasePath, moment, statements);
            w = &f.openOnWhatIsThere();
            QVERIFY(other.acted());
        }
        // Shown as its opener shows it, so that a start-up box would have come by now.
        w->show();
        QCoreApplication::processEvents();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.gridRows(),
                 (QStringList{"1|必答题|甲|答甲|30||1", "2|抢答题|乙|答乙|20||0", "3|风险题|丙|答丙|60|20|1"}));

        w->按钮2->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("保存成功，请重新启动软件"));
        QCOMPARE(f.bank(), before);
    }

    // The count or a row read fails after the statement opened (here on pages of the file that a failing disk
    // damaged): the "错误" box says so, the grid shows its titles alone, and the save refuses to replace the
    // bank with it.
    void failureAfterTheOpenIsReportedAndTheSaveRefused_data() {
        QTest::addColumn<QString>("damaged");
        QTest::addRow("the count fails: the index it reads is damaged") << "题库_类型_是否抽过";
        QTest::addRow("a row read fails: the table's last page is damaged") << "题库";
    }
    void failureAfterTheOpenIsReportedAndTheSaveRefused() {
        QFETCH(QString, damaged);
        F f;
        // Questions enough for several pages, so that the first rows stand on a sound page.
        QStringList statements;
        for (int i = 1; i <= 40; ++i)
            statements << F::question(QStringLiteral("必答题"), QStringLiteral("题%1 ").arg(i) + QString(300, u'长'));
        f.databasePath = makeTestDatabase(f.workDir.path(), statements);
        QVERIFY(damageLastPageOf(f.databasePath, damaged));
        const QByteArray bytes = readFile(f.databasePath);

        题库维护窗口& w = f.openOnWhatIsThere();
        // The box comes over the window once it is shown, as its opener shows it.
        QVERIFY(f.messages.isEmpty());
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QVERIFY2(f.messages[0].text.startsWith(QStringLiteral("无法读取题库：")), qPrintable(f.messages[0].text));
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("数据库文件已损坏。")), qPrintable(f.messages[0].text));
        QCOMPARE(w.高级表格1->rowCount(), 1);
        QCOMPARE(f.rowText(0), kTitles);

        saveIsRefused(f, w);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(w.isVisible());
        QCOMPARE(f.contestScreen->closes, 0);
        QCOMPARE(readFile(f.databasePath), bytes);
    }

    void escapeClosesAndDiscardsEdits() {
        F f;
        f.open({F::question("必答题", "甲")});
        f.contestScreen->show();
        题库维护窗口* w = f.window;
        // Closing then also deletes the window, which turns the QPointer below null. That is how
        // the test knows the second Esc closed it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The bank is still expected to hold 甲 at the end, so closing must not write this text
        // back.
        w->高级表格1->setCell(1, 2, QStringLiteral("改过"));
        w->全部设为未抽();
        // From inside the grid, while a cell is edited: the first Esc ends the edit, the second the window.
        QTableView* view = w->高级表格1->view();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        view->setCurrentIndex(view->model()->index(0, 2));
        QTest::keyClick(view, Qt::Key_Y);
        // Typing a letter must have opened the cell's editor. Without it the first Esc would go to
        // the view and close the window too early.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QPointer<QWidget> guard(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(!guard.isNull());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Deletion on close is deferred to the event loop, so the check has to keep processing
        // events until the pointer clears.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(f.bank(), QStringList{"必答题|甲|答|30||0"});
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.contestScreen->closes, 0);
    }

    void enterInTheGridDoesNotSave() {
        F f;
        f.open({F::question("必答题", "甲")});
        题库维护窗口& w = *f.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* view = w.高级表格1->view();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        view->setCurrentIndex(view->model()->index(0, 1));
        // Qt reports the main Return key and the keypad's Enter as different keys, so both are
        // tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        // And while a cell is edited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The letter typed after starting at model index (0, 1) is expected in grid cell (1, 2),
        // so the view's model and the grid do not share coordinates.
        QTRY_COMPARE(w.高级表格1->cell(1, 2), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets anything the key presses queued take effect before the checks that nothing
        // happened.
        QCoreApplication::processEvents();
        // A save reports through a message box whether it succeeds or is refused, so an empty list
        // rules out both.
        QVERIFY(f.messages.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(f.bank(), QStringList{"必答题|甲|答|30||0"});
    }

    void openedFromTheContestScreen() {
        F f;
        // Only the database is made here, not the fixture's window, because the contest screen
        // must create the bank window itself.
        makeTestDatabase(f.workDir.path(), {F::question("必答题", "甲"), F::question("风险题", "乙")});
        主窗口 contest;
        int opened = 0;
        platform::setModalHandler([&](QWidget* window) {
            auto* bank = dynamic_cast<题库维护窗口*>(window);
            // A failed QVERIFY leaves only this lambda, not the test. The count goes up after it,
            // so a window of the wrong type leaves `opened` at 0 and fails the check after the
            // click.
            QVERIFY(bank);
            ++opened;
            QCOMPARE(bank->parentWidget(), static_cast<QWidget*>(&contest));
            // A widget with a parent is normally embedded in it; this one must be a separate
            // window that merely belongs to the contest screen.
            QVERIFY(bank->isWindow());
            QCOMPARE(bank->windowModality(), Qt::ApplicationModal);
            QCOMPARE(bank->高级表格1->rowCount(), 3);
            QCOMPARE(bank->高级表格1->cell(2, 2), QStringLiteral("乙"));
        });
        contest.超级按钮6->click();
        QCOMPARE(opened, 1);
        // Each opening builds the window afresh.
        contest.超级按钮6->click();
        QCOMPARE(opened, 2);
        QVERIFY(f.messages.isEmpty());
    }

    // The save that ends the program, opened from the contest screen: its message, then the bank window
    // closes, then the contest screen.
    void saveFromTheContestScreenEndsTheProgram() {
        F f;
        makeTestDatabase(f.workDir.path(), {F::question("必答题", "甲")});
        主窗口 contest;
        contest.show();
        QCoreApplication::processEvents();
        QStringList steps;
        QPointer<题库维护窗口> bank;
        platform::setMessageHandler([&](const platform::MessageRecord& m) { steps << m.text; });
        platform::setModalHandler([&](QWidget* window) {
            bank = dynamic_cast<题库维护窗口*>(window);
            QVERIFY(bank);
            bank->按钮2->click();
        });
        struct CloseWatch : QObject {
            std::function<void()> closed;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Close)
                    closed();
                return false;
            }
        } watch;
        watch.closed = [&] {
            steps << (bank && bank->isVisible() ? QStringLiteral("contest screen closed, bank open")
                                                : QStringLiteral("contest screen closed, bank closed"));
        };
        contest.installEventFilter(&watch);
        contest.超级按钮6->click();
        QCOMPARE(steps, (QStringList{"保存成功，请重新启动软件", "contest screen closed, bank closed"}));
        QVERIFY(!contest.isVisible());
        QCOMPARE(f.bank(), QStringList{"必答题|甲|答|30||0"});
    }
};

// Creates a full QApplication, which the widgets, focus and key events of these tests need.
QTEST_MAIN(BankWindowTest)
#include "tst_bank_window.moc"
