// The import of worksheet 1 into the question grid, from real .xls files: the grid's size, numbers,
// titles and cells afterwards, the column letters, the used counts, and the files that leave the grid
// as it was.
#include "question_bank/ExcelImport.h"
#include "tests/support/MemoryGrid.h"
#include "tests/support/XlsWriter.h"

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/XlsWorkbookReader.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>

namespace {

// CONTEST_TEST_DATA_DIR has to be a string literal supplied by the build, since the compiler joins
// it to "/" before QStringLiteral sees it. The name is decoded as UTF-8.
QString fixture(const char* name) {
    return QStringLiteral(CONTEST_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

// What the operator reads of a failed import: the reason, naming the file.
QString operatorText(const QString& path, const platform::Result<>& imported) {
    // The import tests pass this text to QVERIFY2, which may evaluate its message even when the
    // check passes. failure() must therefore be callable on a successful result too.
    return platform::workbookReasonForOperator(path, imported.failure());
}

// The runs of spaces inside the third and fourth titles belong to the text and are compared
// exactly. Most fixtures write these titles without spaces, so a comparison shows whether a title
// came from the sheet or stayed from the grid.
const QString kTitles = QStringLiteral("题号|题型|题                   目|答       案|限时|分值|是否抽过");

// The grid as the window's fill leaves it: the titles and three old questions, every field filled.
void fillWithOldBank(MemoryGrid& grid) {
    // Grid row 0 holds the titles, so question r sits in grid row r.
    grid.setRowCount(4);
    grid.setColumnCount(7);
    const QStringList titles = kTitles.split(QLatin1Char('|'));
    for (int c = 0; c < 7; ++c)
        grid.setCellText(0, c, titles[c]);
    // Column 0 gets the plain question number. Each other cell gets a text of its own built from
    // row and column, so row 2, column 3 reads "旧23" and a leftover cell in a failed comparison
    // can be traced to its place.
    for (int r = 1; r < 4; ++r) {
        grid.setCellText(r, 0, QString::number(r));
        for (int c = 1; c < 7; ++c)
            grid.setCellText(r, c, QStringLiteral("旧%1%2").arg(r).arg(c));
    }
}

// An import as the window runs it: into a grid that holds the old bank, with the application started and
// the workbook, reading through `reader`, attached to it.
struct ImportRun {
    // The tests unpack this struct with `auto& [target, application, workbook]`, which binds by
    // declaration order and needs a name for every member. Adding or reordering members means
    // changing each of those bindings.
    MemoryGrid target;
    // Declared before the workbook, so it is destroyed after it: the workbook never outlives the
    // application it was attached to.
    Excel程序 application;
    Excel工作簿 workbook;

    // Without an argument the run uses the default .xls reader.
    // aReaderPastItsDeadlineLeavesTheGrid() passes one with another reader program and a short
    // time limit.
    explicit ImportRun(std::shared_ptr<const platform::WorkbookReader> reader = platform::xlsWorkbookReader())
        : workbook(std::move(reader)) {
        fillWithOldBank(target);
        // The application is started first and the workbook attached second, the order used
        // wherever this file attaches a workbook.
        application.start();
        workbook.attach(application);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and runs a slot that has a partner ending in _data
// once per row added there. The names and types given to QFETCH must match the addColumn() calls
// of that partner.
class ExcelImportTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests of the object and is removed with it. The files written here
    // need different names, and "没有.xls" must stay unwritten because a row below relies on its
    // absence.
    QTemporaryDir dir_;

private slots:
    // The letters are a base 26 count without a zero digit, and the rows sit where a letter
    // carries. 52 is 1*26+26, hence "AZ" and not a B with a zero; 703 is 1*676+1*26+1, hence
    // "AAA"; 16384 is 24*676+6*26+4, hence "XFD".
    void columnLetters_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::addRow("first") << 1 << "A";
        QTest::addRow("last single") << 26 << "Z";
        QTest::addRow("first double") << 27 << "AA";
        QTest::addRow("A ends in Z") << 52 << "AZ";
        QTest::addRow("B begins") << 53 << "BA";
        QTest::addRow("B ends in Z") << 78 << "BZ";
        QTest::addRow("last .xls column") << 256 << "IV";
        QTest::addRow("last two-letter") << 702 << "ZZ";
        QTest::addRow("first three-letter") << 703 << "AAA";
        QTest::addRow("last address column") << 16384 << "XFD";
        QTest::addRow("no column") << 0 << "";
    }
    void columnLetters() {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(列号转字母(column), letters);
    }

    // A worksheet number of 0 means worksheet 1, not the current one: in empty_first_sheet.xls it
    // must give -1 even while a later worksheet is current.
    void usedCounts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("worksheet");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addRow("template") << "template_layout.xls" << 0 << 4 << 7;
        // The used cells are C3:H5, which is 3 rows by 6 columns, but the counts give the last row
        // and column seen from A1: 5 and 8.
        QTest::addRow("from C3, counted from A1") << "starts_at_c3.xls" << 1 << 5 << 8;
        QTest::addRow("five columns") << "five_columns.xls" << 0 << 3 << 5;
        QTest::addRow("nine columns") << "nine_columns.xls" << 0 << 3 << 9;
        // An empty worksheet counts as -1, not 0. A worksheet that does not exist gives the same
        // -1, so the count alone does not tell the two apart.
        QTest::addRow("empty worksheet 1") << "empty_first_sheet.xls" << 0 << -1 << -1;
        QTest::addRow("its worksheet 2") << "empty_first_sheet.xls" << 2 << 2 << 2;
        QTest::addRow("no worksheet 3") << "empty_first_sheet.xls" << 3 << -1 << -1;
    }
    void usedCounts() {
        QFETCH(QString, file);
        QFETCH(int, worksheet);
        QFETCH(int, rows);
        QFETCH(int, columns);
        Excel程序 application;
        Excel工作簿 workbook;
        application.start();
        workbook.attach(application);
        // The temporary byte array lives until the end of the whole expression, so its pointer is
        // still valid while fixture() copies the name.
        QVERIFY(workbook.open(fixture(file.toUtf8().constData())).ok());
        // Makes the last worksheet current. In empty_first_sheet.xls that is not worksheet 1, so a
        // count that moved the current worksheet, or read it in place of worksheet 1, would be
        // noticed.
        QVERIFY(workbook.setCurrentWorksheet(workbook.worksheetCount()));
        const int current = workbook.currentWorksheet();
        QCOMPARE(取已用行数(workbook, worksheet), rows);
        QCOMPARE(取已用列数(workbook, worksheet), columns);
        // Counting must leave the workbook's current worksheet where it was.
        QCOMPARE(workbook.currentWorksheet(), current);
    }

    // The workbook is neither attached nor opened here; the counts must answer -1 in that state as
    // well.
    void usedCountsWithNothingOpen() {
        Excel工作簿 workbook;
        QCOMPARE(取已用行数(workbook), -1);
        QCOMPARE(取已用列数(workbook), -1);
    }

    // Each string is one grid row with its cells joined by "|", so trailing bars are empty cells:
    // "2|抢答题|没有抽过标记的题|有答案|20||" has seven. Sheet row 1 lands in grid row 0. For the range from C3,
    // sheet row 3 is therefore grid row 2, with columns A and B blank before "必答题"; its last row
    // is numbered 4 although the old bank had no such row.
    void importsIntoTheGrid_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("grid");
        QTest::addRow("template layout") << "template_layout.xls"
                                         << QStringList{
                                                kTitles, QStringLiteral("1|必答题|我国的首都是哪座城市？|北京|30||0"),
                                                QStringLiteral("2|抢答题|一个星期有几天？|7天|20||1"),
                                                QStringLiteral("3|风险题|圆周率的前三位数字是什么？|3.14|45|10|0")};
        // A1 is empty too, so the grid's own title stays there.
        QTest::addRow("column A empty, numbers stay")
            << "column_a_empty.xls"
            << QStringList{QStringLiteral("题号|题型|题目|答案|限时|分值|是否抽过"),
                           QStringLiteral("1|必答题|一年有多少个月？|12个月|30||0"),
                           QStringLiteral("2|抢答题|人体最大的器官是什么？|皮肤|20||1")};
        // Rows 1 to 3 held old questions with every field filled: the sheet's blanks import as blanks.
        QTest::addRow("empty cells import as empty")
            << "empty_cells.xls"
            << QStringList{QStringLiteral("题号|题型|题目|答案|限时|分值|是否抽过"),
                           QStringLiteral("1|必答题|没有答案的题||30||0"),
                           QStringLiteral("2|抢答题|没有抽过标记的题|有答案|20||"),
                           QStringLiteral("3|风险题||只有答案|45|10|1")};
        // Seven columns all the same; the titles of the two the sheet lacks stay.
        QTest::addRow("fewer than seven columns")
            << "five_columns.xls"
            << QStringList{QStringLiteral("题号|题型|题目|答案|限时|分值|是否抽过"),
                           QStringLiteral("1|必答题|五列的题|五列的答案|30||"),
                           QStringLiteral("2|抢答题|第二题|第二个答案|20||")};
        // The grid widens from the old bank's seven columns to nine, and the sheet's two extra
        // titles come along.
        QTest::addRow("more than seven columns")
            << "nine_columns.xls"
            << QStringList{QStringLiteral("题号|题型|题目|答案|限时|分值|是否抽过|备注|出处"),
                           QStringLiteral("1|必答题|九列的题|九列的答案|30||0|第八列|第九列"),
                           QStringLiteral("2|风险题|第二题|第二个答案|45|20|0||只在第九列")};
        // C3:H5 read to its last row and column; sheet row 2 is an empty question.
        QTest::addRow("used range from C3")
            << "starts_at_c3.xls"
            << QStringList{kTitles + QLatin1Char('|'), QStringLiteral("1|||||||"),
                           QStringLiteral("2||必答题|从C3开始的题|答案甲|30||"),
                           QStringLiteral("3||抢答题|第二题||20||末列"), QStringLiteral("4||||答案丙|||")};
    }
    void importsIntoTheGrid() {
        QFETCH(QString, file);
        QFETCH(QStringList, grid);
        ImportRun run;
        auto& [target, application, workbook] = run;
        const QString path = fixture(file.toUtf8().constData());
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY2(result.ok(), qPrintable(operatorText(path, result)));
        // A successful result must also carry a failure that reports nothing failed.
        QVERIFY(!result.failure().failed());
        // Compares the whole grid, its size included. A sheet with two questions must shrink the
        // old four rows to three, so a leftover old question fails here.
        QCOMPARE(target.rows(), grid);
        // The import's end: the workbook closed and let go, the application quit.
        QVERIFY(!workbook.isOpen());
        QVERIFY(!workbook.isAttached());
        QVERIFY(!application.isRunning());
    }

    // Workbooks that LibreOffice wrote from tests/data/sources: formulas of every kind with the values it
    // computed, and each error value as a formula's result.
    void importsStoredValues_data() {
        // Each row names a sheet cell and the text expected in the grid for it. Numbers, booleans
        // and error values all arrive as text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        const QString formulas = QStringLiteral("formulas.xls");
        QTest::addRow("number in column A") << formulas << "A2"
                                            << "1";
        QTest::addRow("text result") << formulas << "B2" << QStringLiteral("必答题");
        QTest::addRow("whole result") << formulas << "D2"
                                      << "2";
        QTest::addRow("whole result, time limit") << formulas << "E2"
                                                  << "30";
        QTest::addRow("drawn flag =0") << formulas << "G2"
                                       << "0";
        QTest::addRow("array formula anchor") << formulas << "H2"
                                              << "60";
        // A3 lands in grid row 2, where the old bank had the number 2. The expected 11 shows that
        // a filled column A replaces the grid's own numbering, unlike an empty one.
        QTest::addRow("shared formula") << formulas << "A3"
                                        << "11";
        QTest::addRow("shared formula, last row") << formulas << "A5"
                                                  << "31";
        QTest::addRow("fraction result") << formulas << "D3"
                                         << "2.5";
        QTest::addRow("result from a shared cell") << formulas << "E3"
                                                   << "110";
        QTest::addRow("TRUE result") << formulas << "G3"
                                     << "TRUE";
        QTest::addRow("array formula member") << formulas << "H3"
                                              << "220";
        // The sum of these two doubles is 0.30000000000000004 when written with 17 digits, so the
        // number must be rounded when it becomes text.
        QTest::addRow("0.1+0.2") << formulas << "D4"
                                 << "0.3";
        QTest::addRow("a shared cell times ten over three") << formulas << "F4"
                                                            << "70";
        QTest::addRow("FALSE result") << formulas << "G4"
                                      << "FALSE";
        QTest::addRow("TRUE constant") << formulas << "H4"
                                       << "TRUE";
        // 5000 UTF-16 characters take 10000 bytes, more than the 8224 bytes of data one BIFF8
        // record can hold, so the text has to be put together from two records.
        QTest::addRow("text in a STRING record and a CONTINUE record")
            << formulas << "D5" << QString(5000, QChar(u'题'));
        QTest::addRow("empty text result") << formulas << "E5"
                                           << "";
        QTest::addRow("FALSE constant") << formulas << "H5"
                                        << "FALSE";
        // An error value is imported as the text Excel shows for it; it does not make the import
        // fail.
        const QString errors = QStringLiteral("error_values.xls");
        QTest::addRow("#NULL!") << errors << "C2"
                                << "#NULL!";
        QTest::addRow("#DIV/0!") << errors << "C3"
                                 << "#DIV/0!";
        QTest::addRow("#VALUE!") << errors << "C4"
                                 << "#VALUE!";
        QTest::addRow("#REF!") << errors << "C5"
                               << "#REF!";
        QTest::addRow("#NAME?") << errors << "C6"
                                << "#NAME?";
        QTest::addRow("#NUM!") << errors << "C7"
                               << "#NUM!";
        QTest::addRow("#N/A") << errors << "C8"
                              << "#N/A";
    }
    void importsStoredValues() {
        QFETCH(QString, file);
        QFETCH(QString, address);
        QFETCH(QString, text);
        ImportRun run;
        auto& [target, application, workbook] = run;
        const QString path = fixture(file.toUtf8().constData());
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY2(result.ok(), qPrintable(operatorText(path, result)));
        // Addresses count from 1 and the grid from 0, so "D2" is row 2, column 4 and is looked up
        // at (1, 3). The check on the next line returns from the test before an unparsed address
        // could be dereferenced.
        const auto cell = platform::parseCellAddress(address);
        QVERIFY(cell);
        QCOMPARE(target.cellText(cell->row - 1, cell->column - 1), text);
        // Every formula cell counts for the used range: the formula sheet's last row and column are
        // formulas.
        QCOMPARE(target.rowCount(), file == QLatin1String("formulas.xls") ? 5 : 8);
        // H5 ends the formula sheet, giving 5 rows and 8 columns. Any other file name takes the
        // second branch, so a row for a third file needs its own expected size here.
        QCOMPARE(target.columnCount(), file == QLatin1String("formulas.xls") ? 8 : 7);
    }

    // Worksheet 2 refers to a shared string that is not there, which FreeXL cannot read: worksheet 1
    // imports all the same.
    void aLaterWorksheetIsNotRead() {
        // Cells go to the sheet added last, so the order of these calls decides which worksheet is
        // the bad one. Positions count from 0: (1, 2) is C2.
        XlsWriter writer;
        writer.addSheet(QStringLiteral("题库"));
        writer.setText(0, 0, QStringLiteral("题号"));
        writer.setText(1, 1, QStringLiteral("必答题"));
        writer.setText(1, 2, QStringLiteral("第一页的题"));
        writer.addSheet(QStringLiteral("坏的"));
        // The workbook holds only three texts, so index 999 lies beyond its shared strings.
        writer.setStringReference(0, 0, 999);
        const QString path = dir_.filePath(QStringLiteral("bad_second_sheet.xls"));
        QVERIFY(writer.save(path));
        // The old bank is not filled in, so the question text checked at the end can only come
        // from the import.
        MemoryGrid target;
        Excel程序 application;
        Excel工作簿 workbook;
        application.start();
        workbook.attach(application);
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY2(result.ok(), qPrintable(operatorText(path, result)));
        QCOMPARE(target.rowCount(), 2);
        QCOMPARE(target.cellText(1, 2), QStringLiteral("第一页的题"));
    }

    // A reader program that does not finish in time is ended; the grid stays as it was.
    void aReaderPastItsDeadlineLeavesTheGrid() {
        // The reader program given here must run longer than 200 ms for the test to reach the
        // deadline.
        ImportRun run(
            platform::xlsWorkbookReader(QStringLiteral(CONTEST_SLEEPING_READER), std::chrono::milliseconds(200)));
        auto& [target, application, workbook] = run;
        // Taken before the import, so that it records the old bank for the comparison afterwards.
        const QStringList before = target.rows();
        const QString path = fixture("template_layout.xls");
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY(!result.ok());
        const QString error = operatorText(path, result);
        // The message gives the limit in seconds, 200 ms as 0.2, so this text has to change
        // together with the limit above.
        QVERIFY2(error.contains(QStringLiteral("0.2秒内没有读完")), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(target.rows(), before);
        QVERIFY(!workbook.isOpen());
        QVERIFY(!application.isRunning());
    }

    void theShippedTemplateHasTheGridsLayout() {
        // Left without the old bank on purpose of the title check: a blank title cell in a sheet
        // keeps the grid's title, and the old bank's titles equal kTitles, so they would hide a
        // title absent from the template.
        MemoryGrid target;
        Excel程序 application;
        Excel工作簿 workbook;
        application.start();
        workbook.attach(application);
        const QString path = QStringLiteral(CONTEST_TEMPLATE_FILE);
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY2(result.ok(), qPrintable(operatorText(path, result)));
        QCOMPARE(target.columnCount(), 7);
        // The title row and at least two questions.
        QVERIFY(target.rowCount() >= 3);
        QCOMPARE(target.rows().first(), kTitles);
        const QStringList types{QStringLiteral("必答题"), QStringLiteral("抢答题"), QStringLiteral("风险题")};
        // Each shipped question must be numbered by its row, have one of the three types and a
        // question text, and carry "0" in the last column. The answer, time limit and score are
        // not checked.
        for (int r = 1; r < target.rowCount(); ++r) {
            QCOMPARE(target.cellText(r, 0), QString::number(r));
            QVERIFY(types.contains(target.cellText(r, 1)));
            QVERIFY(!target.cellText(r, 2).isEmpty());
            QCOMPARE(target.cellText(r, 6), QStringLiteral("0"));
        }
    }

    void atMost256Columns() {
        XlsWriter writer;
        writer.setText(0, 0, QStringLiteral("题号"));
        // Positions count from 0, so 255 is column 256, "IV", the last one an .xls sheet has. The
        // next text, at 299, would be column 300 and must not widen the grid.
        writer.setText(1, 255, QStringLiteral("IV列"));
        writer.setText(1, 299, QStringLiteral("读不到"));
        const QString path = dir_.filePath(QStringLiteral("wide.xls"));
        QVERIFY(writer.save(path));
        ImportRun run;
        auto& [target, application, workbook] = run;
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY2(result.ok(), qPrintable(operatorText(path, result)));
        QCOMPARE(target.rowCount(), 2);
        QCOMPARE(target.columnCount(), 256);
        QCOMPARE(target.cellText(1, 255), QStringLiteral("IV列"));
        // A2 is empty in the sheet, so the question number stays, while the old bank's "旧11" in
        // the next column must give way to a blank.
        QCOMPARE(target.cellText(1, 0), QStringLiteral("1"));
        QCOMPARE(target.cellText(1, 1), QString());
    }

    // The reason is only a fragment looked for inside the full message, so the wording around it
    // may change without touching these rows.
    void unreadableWorkbooksLeaveTheGridAsItWas_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("truncated") << fixture("broken_truncated.xls") << "文件已损坏";
        QTest::addRow("text file named .xls") << fixture("broken_text.xls") << "文件已损坏";
        QTest::addRow("empty worksheet 1") << fixture("empty_first_sheet.xls") << "工作表1中没有任何内容";
        // Its save would empty the bank.
        QTest::addRow("titles and no question") << fixture("titles_only.xls") << "工作表1中只有第1行的标题";
        QTest::addRow("missing") << dir_.filePath(QStringLiteral("没有.xls")) << "文件不存在";
        QTest::addRow("xlsx workbook") << fixture("template_layout.xlsx") << "另存为";
    }
    void unreadableWorkbooksLeaveTheGridAsItWas() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        ImportRun run;
        auto& [target, application, workbook] = run;
        const QStringList before = target.rows();
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY(!result.ok());
        const QString error = operatorText(path, result);
        // Every such message opens with the same sentence quoting the full path; the specific
        // reason is then searched for anywhere in the text.
        QVERIFY2(error.startsWith(QStringLiteral("无法作为Excel工作簿读取文件“%1”").arg(path)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(target.rows(), before);
        // Shut down as after any import.
        QVERIFY(!workbook.isOpen());
        QVERIFY(!workbook.isAttached());
        QVERIFY(!application.isRunning());
    }

    // Nothing is started or attached here, while importsIntoTheGrid() reads the same file
    // successfully. The failure therefore comes from the state of the application and workbook,
    // not from the file.
    void theApplicationMustHaveBeenStarted() {
        MemoryGrid target;
        fillWithOldBank(target);
        const QStringList before = target.rows();
        Excel程序 application;
        Excel工作簿 workbook;
        const QString path = fixture("template_layout.xls");
        const platform::Result<> result = importFirstWorksheet(application, workbook, path, target);
        QVERIFY(!result.ok());
        QVERIFY(!operatorText(path, result).isEmpty());
        QCOMPARE(target.rows(), before);
    }
};

// Creates a QCoreApplication, so the tests run without a display. The .moc include below it is
// needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(ExcelImportTest)
#include "tst_excel_import.moc"
