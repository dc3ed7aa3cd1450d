// The question bank window's import from an .xls workbook and its template button: the grid after an
// import, the files that leave it as it was, a cancelled dialog, the save of imported rows, the last-row
// rule kept out of the import's writes, nothing started in the middle of an import, and the destroy
// handler's Excel steps with or without an import.
#include "tests/question_bank/BankFixture.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/system/ShellOpen.h"

#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {
using F = BankFixture;

QString fixture(const QString& name) {
    return QStringLiteral(CONTEST_TEST_DATA_DIR "/") + name;
}

const QString kTitles = QStringLiteral("题号|题型|题                   目|答       案|限时|分值|是否抽过");

// tests/data/template_layout.xls as the grid shows it after the import.
const QStringList kTemplateRows{"1|必答题|我国的首都是哪座城市？|北京|30||0", "2|抢答题|一个星期有几天？|7天|20||1",
                                "3|风险题|圆周率的前三位数字是什么？|3.14|45|10|0"};

QStringList oldBank(int questions) {
    QStringList statements;
    for (int i = 1; i <= questions; ++i)
        statements << F::question("风险题", QStringLiteral("旧%1").arg(i), QStringLiteral("旧答%1").arg(i),
                                  QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("1"));
    return statements;
}

// A bank window whose file dialog answers with `chosen` (the empty text: a cancel) and whose template
// opener only records; `duringDialog` runs while the dialog would be open.
struct ImportFixture : BankFixture {
    QString chosen;
    QList<platform::FileDialogRecord> dialogs;
    std::function<void()> duringDialog;
    QStringList opened;

    ImportFixture() {
        platform::setFileDialogHandler([this](const platform::FileDialogRecord& record) {
            dialogs << record;
            if (duringDialog && dialogs.size() == 1)
                duringDialog();
            return chosen;
        });
        platform::setDocumentOpenerForTesting([this](const QString& path) { opened << path; });
    }

    // What an import must not change when it fails or is cancelled.
    QStringList gridState() const {
        QStringList rows = QStringList{rowText(0)} + gridRows();
        rows << QStringLiteral("%1x%2").arg(window->高级表格1->rowCount()).arg(window->高级表格1->columnCount());
        return rows;
    }

    void importFile(const QString& path) {
        chosen = path;
        window->按钮4->click();
    }
};

} // namespace

class BankImportTest : public QObject {
    Q_OBJECT

private slots:
    void importsIntoTheGrid_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("columns");
        // Sheet row 1 lands on the title row.
        const QString plainTitles = QStringLiteral("题号|题型|题目|答案|限时|分值|是否抽过");
        QTest::addRow("template layout over a longer bank: rows go, old fields do not stay")
            << 5 << "template_layout.xls" << kTitles << kTemplateRows << 7;
        QTest::addRow("template layout over an empty bank: rows appended")
            << 0 << "template_layout.xls" << kTitles << kTemplateRows << 7;
        QTest::addRow("empty cells import as empty")
            << 3 << "empty_cells.xls" << plainTitles
            << QStringList{"1|必答题|没有答案的题||30||0", "2|抢答题|没有抽过标记的题|有答案|20||",
                           "3|风险题||只有答案|45|10|1"}
            << 7;
        QTest::addRow("nine columns: the further two kept beside the seven")
            << 1 << "nine_columns.xls" << plainTitles
            << QStringList{"1|必答题|九列的题|九列的答案|30||0", "2|风险题|第二题|第二个答案|45|20|0"} << 9;
    }
    void importsIntoTheGrid() {
        QFETCH(int, questions);
        QFETCH(QString, file);
        QFETCH(QString, titles);
        QFETCH(QStringList, rows);
        QFETCH(int, columns);
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(questions));
        const QStringList bankBefore = f.bank();
        高级表格* grid = w.高级表格1;
        // Widths and alignment that the import must set back to the window's own.
        grid->setColumnWidth(2, 10);
        grid->setColumnWidth(6, 200);
        grid->setBlockDisplay(0, 0, 1000, 6, 1);

        f.importFile(fixture(file));

        QCOMPARE(f.dialogs.size(), 1);
        QCOMPARE(f.dialogs[0].filter, QStringLiteral("excel文件|*.xls"));
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("导入成功"));
        QCOMPARE(f.messages[0].title, QString());
        QCOMPARE(grid->columnCount(), columns);
        QCOMPARE(f.rowText(0), titles);
        QCOMPARE(f.gridRows(), rows);
        for (int c = 0; c < 7; ++c)
            QCOMPARE(grid->columnWidth(c), 列宽表[c]);
        QCOMPARE(grid->alignmentAt(0, 3), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(1, 1), Qt::AlignHCenter);
        QCOMPARE(grid->alignmentAt(1, 2), Qt::AlignLeft);
        QCOMPARE(grid->alignmentAt(static_cast<int>(rows.size()), 3), Qt::AlignLeft);
        QCOMPARE(grid->alignmentAt(static_cast<int>(rows.size()), 4), Qt::AlignHCenter);
        // The workbook is closed and Excel has quit; nothing reached the database.
        QVERIFY(!w.Excel工作簿1.isOpen());
        QVERIFY(!w.Excel程序1.isRunning());
        QCOMPARE(f.bank(), bankBefore);
    }

    void unreadableFilesLeaveTheGridAsItWas_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::addRow("truncated workbook") << fixture("broken_truncated.xls") << "文件已损坏";
        QTest::addRow("text file named .xls") << fixture("broken_text.xls") << "文件已损坏";
        QTest::addRow("worksheet 1 empty") << fixture("empty_first_sheet.xls") << "没有任何内容";
        QTest::addRow("titles and no question") << fixture("titles_only.xls") << "只有第1行的标题";
        QTest::addRow("an .xlsx workbook") << fixture("template_layout.xlsx") << "另存为";
        QTest::addRow("file gone since it was chosen") << fixture("no_such_file.xls") << "文件不存在";
    }
    void unreadableFilesLeaveTheGridAsItWas() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(2));
        const QStringList before = f.gridState();

        f.importFile(file);

        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QVERIFY2(f.messages[0].text.contains(QFileInfo(file).fileName()), qPrintable(f.messages[0].text));
        QVERIFY2(f.messages[0].text.contains(reason), qPrintable(f.messages[0].text));
        QCOMPARE(f.gridState(), before);
        QVERIFY(!w.Excel工作簿1.isOpen());
        QVERIFY(!w.Excel程序1.isRunning());
    }

    void cancelledDialogChangesNothing() {
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(2));
        const QStringList before = f.gridState();

        f.importFile(QString());

        QCOMPARE(f.dialogs.size(), 1);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.gridState(), before);
        // Excel stays started and the workbook attached until the window goes.
        QVERIFY(w.Excel程序1.isRunning());
        QVERIFY(w.Excel工作簿1.isAttached());

        // A later import goes ahead as usual.
        f.importFile(fixture("template_layout.xls"));
        QCOMPARE(f.gridRows(), kTemplateRows);
        QCOMPARE(f.messages.value(0).text, QStringLiteral("导入成功"));
    }

    void saveStoresTheImportedRows() {
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(4));
        f.contestScreen->show();
        w.show();
        f.importFile(fixture("template_layout.xls"));
        w.按钮2->click();
        QCOMPARE(f.bank(), (QStringList{"必答题|我国的首都是哪座城市？|北京|30||0", "抢答题|一个星期有几天？|7天|20||1",
                                        "风险题|圆周率的前三位数字是什么？|3.14|45|10|0"}));
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text, QStringLiteral("保存成功，请重新启动软件"));
        QCOMPARE(f.contestScreen->closes, 1);
    }

    // The grid's notification belongs to the operator's moves: the import's resize, the rows it drops and
    // its cell writes must not raise it, or the last-row rule would set every drawn flag to "0" and append
    // a row.
    void importRunsNoLastRowRule_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("cursor");
        QTest::addRow("cursor on a last row that stays the last") << 3 << 3;
        QTest::addRow("cursor on a row that the import drops") << 6 << 6;
        QTest::addRow("cursor on the last row of a grid that grows") << 1 << 1;
    }
    void importRunsNoLastRowRule() {
        QFETCH(int, questions);
        QFETCH(int, cursor);
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(questions));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView* view = w.高级表格1->view();
        int notifications = 0;
        QObject::connect(w.高级表格1, &platform::AdvancedGridBase::currentCellMoved, [&] { ++notifications; });
        view->setFocus();
        view->setCurrentIndex(view->model()->index(cursor - 1, 1));
        QCOMPARE(w.高级表格1->currentRow(), cursor);

        f.importFile(fixture("template_layout.xls"));
        QCoreApplication::processEvents(); // the view hears of the new cells
        view->setFocus();
        QCoreApplication::processEvents();

        QCOMPARE(notifications, 0);
        QCOMPARE(f.gridRows(), kTemplateRows); // the drawn "1" of row 2 kept, nothing appended

        // The operator's own move onto the last row still runs the rule.
        view->setCurrentIndex(view->model()->index(0, 1));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(w.高级表格1->currentRow(), 3);
        QVERIFY(notifications > 0);
        QCOMPARE(w.高级表格1->rowCount(), 5);
        QCOMPARE(w.高级表格1->cell(2, 6), QStringLiteral("0"));
    }

    void nothingStartsInTheMiddleOfAnImport() {
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(2));
        f.contestScreen->show();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList bankBefore = f.bank();
        bool closed = true;
        f.duringDialog = [&] {
            w.按钮4->click(); // a second import
            w.按钮2->click(); // the save
            closed = w.close();
            QTest::keyClick(&w, Qt::Key_Escape);
        };

        f.importFile(fixture("template_layout.xls"));

        QCOMPARE(f.dialogs.size(), 1);
        QVERIFY(!closed);
        QVERIFY(w.isVisible());
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("导入成功"));
        QCOMPARE(f.bank(), bankBefore);
        QCOMPARE(f.contestScreen->closes, 0);
        QCOMPARE(f.gridRows(), kTemplateRows);

        // Once the import is over, the window closes again.
        QVERIFY(w.close());
    }

    void templateButtonOpensTheCurrentDirectorysTemplate() {
        ImportFixture f;
        题库维护窗口& w = f.open({});
        w.按钮5->click();
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(QFileInfo(f.opened[0]).absoluteFilePath(),
                 QFileInfo(f.workDir.filePath("题库.xls")).absoluteFilePath());
        // The file is missing here: the desktop says so, the program shows nothing and starts no Excel.
        QVERIFY(f.messages.isEmpty());
        QVERIFY(f.dialogs.isEmpty());
        QVERIFY(!w.Excel程序1.isRunning());
    }

    void destroyHandlerIsSafe_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("import");
        QTest::addRow("no import") << QString() << false;
        QTest::addRow("after an import") << fixture("template_layout.xls") << true;
        QTest::addRow("after a cancel, Excel still started") << QString() << true;
        QTest::addRow("after an unreadable file") << fixture("broken_text.xls") << true;
    }
    void destroyHandlerIsSafe() {
        QFETCH(QString, chosen);
        QFETCH(bool, import);
        ImportFixture f;
        题库维护窗口& w = f.open(oldBank(1));
        if (import)
            f.importFile(chosen);

        w.题库维护窗口_将被销毁();
        QVERIFY(!w.Excel工作簿1.isOpen());
        QVERIFY(!w.Excel工作簿1.isAttached());
        QVERIFY(!w.Excel程序1.isRunning());
        QVERIFY(!w.数据库连接2.isOpen());
        // The window's destruction runs it once more, with nothing left to shut down.
        delete f.window;
        f.window = nullptr;
        QCOMPARE(f.bank().size(), 1);
    }
};

QTEST_MAIN(BankImportTest)
#include "tst_bank_import.moc"
