// The workbook over real .xls files: what a cell reads as, the used range, the worksheet objects and
// the selected range, the steps that must be safe with nothing open, and the files that cannot be read.
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/ExcelApplication.h"
#include "platform/workbook/ExcelWorkbook.h"
#include "platform/workbook/XlsWorkbookReader.h"
#include "tests/support/XlsWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <tuple>
#include <utility>

using platform::CellPosition;
using platform::WorkbookObject;

namespace {
// The folder comes from a macro holding a string literal, joined to the slash at compile time; the
// name is taken as UTF-8.
QString fixture(const char* name) {
    return QStringLiteral(CONTEST_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

// What the operator reads of a failed open: the reason, naming the file.
QString operatorText(const QString& path, const platform::Result<>& opened) {
    return platform::workbookReasonForOperator(path, opened.failure());
}
} // namespace

// The tests drive one application and one workbook the way an import does: openFile starts,
// attaches and opens, then textAt and usedRange read back what the workbook offers. Files come
// either from the stored fixtures or from XlsWriter through written, which lets a test place exact
// records in a file. cleanup takes the shared pair down after each test row, so the next one
// starts from nothing open. Tests about starting, quitting or a special reader program build their
// own local pair instead.
class WorkbookTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files that a _data function writes are still there when
    // its rows run.
    QTemporaryDir dir_;
    Excel程序 application_;
    Excel工作簿 workbook_;

    // The order matters: a workbook that is not attached to a running application refuses to open.
    // A failed check here returns from this helper only, and the calling test goes on.
    void openFile(const QString& path) {
        application_.start();
        workbook_.attach(application_);
        const platform::Result<> opened = workbook_.open(path);
        QVERIFY2(opened.ok(), qPrintable(operatorText(path, opened)));
    }

    // Selects one cell by giving both corners the same address. A refused address gives a marker
    // instead of an empty text, so it cannot be taken for an empty cell; with no workbook open,
    // even a valid address is refused.
    QString textAt(const QString& address) {
        if (!workbook_.setRangeFirstCell(address) || !workbook_.setRangeLastCell(address))
            return QStringLiteral("<no address>");
        return workbook_.rangeText();
    }

    // The used range of the current worksheet as "Row,Column Rows.Count x Columns.Count", or "empty".
    QString usedRange() {
        // Goes through the worksheet objects rather than the cells. Data in C3 to H5, for
        // instance, gives "3,3 3x6": first row, first column, then the two counts. A number that
        // cannot be read shows as -1 and spoils the comparison instead of passing for a real
        // value.
        WorkbookObject used = workbook_.currentWorksheetObject().property(u"UsedRange");
        if (used.isEmpty())
            return QStringLiteral("empty");
        return QStringLiteral("%1,%2 %3x%4")
            .arg(used.numberProperty(u"Row").value_or(-1))
            .arg(used.numberProperty(u"Column").value_or(-1))
            .arg(used.property(u"Rows").numberProperty(u"Count").value_or(-1))
            .arg(used.property(u"Columns").numberProperty(u"Count").value_or(-1));
    }

    // Runs fill on a new writer, then saves into the temporary folder. An empty path means the
    // file could not be saved. Using a name again, as the rows of numberTexts do, writes to the
    // same path.
    QString written(const char* name, const std::function<void(XlsWriter&)>& fill) {
        XlsWriter writer;
        fill(writer);
        const QString path = dir_.filePath(QString::fromUtf8(name));
        if (!writer.save(path))
            return {};
        return path;
    }

private slots:
    // Runs after each test function and each data row, also when a check failed. Some tests have
    // closed or detached the workbook already, so these steps must bear being repeated.
    void cleanup() {
        workbook_.close();
        workbook_.detach();
        application_.quit();
    }

    void cellTexts_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addRow("Chinese text as it stands") << "A1" << QStringLiteral("中国的首都是哪里？");
        QTest::addRow("whole number without decimals") << "B1"
                                                       << "30";
        QTest::addRow("fraction") << "C1"
                                  << "2.5";
        QTest::addRow("a tenth, shortest form") << "D1"
                                                << "0.1";
        QTest::addRow("negative") << "E1"
                                  << "-7";
        QTest::addRow("large whole number") << "F1"
                                            << "123456789012";
        // Without a boolean number format LibreOffice stores TRUE as the number 1.
        QTest::addRow("TRUE without a boolean format") << "G1"
                                                       << "1";
        QTest::addRow("date") << "H1"
                              << "2024-05-01";
        QTest::addRow("date and time") << "I1"
                                       << "2024-05-01 08:30:00";
        QTest::addRow("time") << "J1"
                              << "08:30:00";
        QTest::addRow("formula gives its value") << "K1"
                                                 << "2";
        // Two blanks come back as two blanks; the text is not trimmed to nothing.
        QTest::addRow("blanks are a text") << "L1"
                                           << "  ";
        // An address past the last filled cell is still a valid address, so it reads as an empty
        // text and not as the marker from textAt.
        QTest::addRow("beyond the cells") << "M1"
                                          << "";
        // Names the same cell as B1 above, hence the same 30.
        QTest::addRow("lower-case address") << "b1"
                                            << "30";
    }
    // Each row opens the same fixture anew and reads one cell of it.
    void cellTexts() {
        QFETCH(QString, address);
        QFETCH(QString, text);
        openFile(fixture("cell_kinds.xls"));
        QCOMPARE(textAt(address), text);
    }

    void wholeNumbersReadAlikeFromEveryRecord() {
        // LibreOffice stores 30 as an integer; other writers store it as a double.
        const QString path = written("numbers.xls", [](XlsWriter& w) {
            w.setNumber(0, 0, 30.0);
            w.setInteger(0, 1, 30);
            w.setNumber(0, 2, 2.5);
            // Negative zero must read as "0", without its sign.
            w.setNumber(0, 3, -0.0);
            // One more than the largest unsigned 16-bit number, and still shown whole, without an
            // exponent.
            w.setNumber(0, 4, 65536.0);
        });
        openFile(path);
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("30"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("30"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("2.5"));
        QCOMPARE(textAt(QStringLiteral("D1")), QStringLiteral("0"));
        QCOMPARE(textAt(QStringLiteral("E1")), QStringLiteral("65536"));
    }

    // At most 15 significant digits, as a spreadsheet shows a number: the last binary digits of a sum are
    // not part of its value.
    void numberTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // As a double this sum is 0.30000000000000004; rounded to 15 significant digits it is 0.3.
        QTest::addRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::addRow("a third") << 1.0 / 3 << "0.333333333333333";
        // The digits before the point count too: two before it leave thirteen after it, while a
        // third above has all fifteen after it.
        QTest::addRow("a hundred thirds") << 100.0 / 3 << "33.3333333333333";
        QTest::addRow("1.1 * 1.1") << 1.1 * 1.1 << "1.21";
        QTest::addRow("fraction") << 2.5 << "2.5";
        QTest::addRow("a tenth") << 0.1 << "0.1";
        QTest::addRow("whole") << 30.0 << "30";
        QTest::addRow("negative fraction") << -0.75 << "-0.75";
        QTest::addRow("fifteen digits") << 123456789.012345 << "123456789.012345";
        // Fifteen nines, the most digits a whole number can have without being rounded.
        QTest::addRow("largest whole number shown whole") << 999999999999999.0 << "999999999999999";
        // One digit too many: the last digits 3456 round to 346, and the number changes to the
        // exponent form.
        QTest::addRow("sixteen digits") << 1234567890123456.0 << "1.23456789012346e+15";
    }
    // The value travels through a real file, so what is tested is writing, reading and formatting
    // together, not the formatting alone.
    void numberTexts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        const QString path = written("number.xls", [value](XlsWriter& w) { w.setNumber(0, 0, value); });
        openFile(path);
        QCOMPARE(textAt(QStringLiteral("A1")), text);
    }

    // Formula cells give the value stored with them, in every form the format keeps one, in BIFF8 and in
    // BIFF5 alike; booleans and error values, as constants and as results, give their own words.
    void storedValues_data() {
        // Builds the rows as a product: the 31 cells are listed once and each is checked in both
        // versions, which makes 62 rows. The addresses must match the places where storedValues
        // writes its cells.
        QTest::addColumn<bool>("biff5");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        const std::pair<const char*, bool> versions[] = {{"BIFF8", false}, {"BIFF5", true}};
        const std::tuple<const char*, const char*, QString> cells[] = {
            {"number result", "A1", "2.5"},
            {"sum result, 15 digits", "A2", "0.3"},
            {"whole result", "A3", "30"},
            {"Chinese text result", "A4", QStringLiteral("必答题")},
            {"text result of one-byte characters", "A5", "abc"},
            {"text result over three records", "A6", QStringLiteral("abc必答题xyz")},
            {"TRUE result", "A7", "TRUE"},
            {"FALSE result", "A8", "FALSE"},
            {"error result", "A9", "#DIV/0!"},
            {"empty text result", "A10", ""},
            {"shared formula anchor, text after SHRFMLA", "A11", QStringLiteral("甲")},
            {"shared formula member", "A12", "2"},
            {"shared formula member, boolean", "A13", "TRUE"},
            {"array formula anchor, text after ARRAY", "A14", QStringLiteral("乙")},
            {"array formula member", "A15", "7"},
            {"the cell after a formula", "A16", QStringLiteral("后")},
            {"TRUE constant", "B1", "TRUE"},
            {"FALSE constant", "B2", "FALSE"},
            {"#NULL! constant", "B3", "#NULL!"},
            {"#DIV/0! constant", "B4", "#DIV/0!"},
            {"#VALUE! constant", "B5", "#VALUE!"},
            {"#REF! constant", "B6", "#REF!"},
            {"#NAME? constant", "B7", "#NAME?"},
            {"#NUM! constant", "B8", "#NUM!"},
            {"#N/A constant", "B9", "#N/A"},
            {"#NULL! result", "C1", "#NULL!"},
            {"#VALUE! result", "C2", "#VALUE!"},
            {"#REF! result", "C3", "#REF!"},
            {"#NAME? result", "C4", "#NAME?"},
            {"#NUM! result", "C5", "#NUM!"},
            {"#N/A result", "C6", "#N/A"},
        };
        // The descriptions go in as arguments of the format, so a label such as "#DIV/0! result"
        // is never itself read as a format. The first row is named "BIFF8 number result".
        for (const auto& [version, biff5] : versions)
            for (const auto& [what, address, text] : cells)
                QTest::addRow("%s %s", version, what) << biff5 << QString::fromLatin1(address) << text;
    }
    // Writes the whole set of cells for each row and then reads a single one. The writer counts
    // rows and columns from 0, so setFormula(4, 0, ...) is cell A5 in the table above.
    void storedValues() {
        QFETCH(bool, biff5);
        QFETCH(QString, address);
        QFETCH(QString, text);
        using R = XlsWriter::FormulaResult;
        using F = XlsWriter::FormulaForm;
        const XlsWriter::Biff biff = biff5 ? XlsWriter::Biff::Five : XlsWriter::Biff::Eight;
        XlsWriter w(biff);
        w.setFormula(0, 0, R::ofNumber(2.5));
        // The same sum as in numberTexts, here as a stored formula result, so the rounding to 15
        // digits must hold for results as well.
        w.setFormula(1, 0, R::ofNumber(0.1 + 0.2));
        w.setFormula(2, 0, R::ofNumber(30));
        w.setFormula(3, 0, R::ofText(QStringLiteral("必答题")));
        w.setFormula(4, 0, R::ofText(QStringLiteral("abc")));
        // BIFF8: "abc" in one byte a character, then "必答题" in UTF-16, then "xyz" again in one byte.
        w.setFormula(5, 0, R::ofText(QStringLiteral("abc必答题xyz"), biff == XlsWriter::Biff::Eight ? 3 : 4));
        w.setFormula(6, 0, R::ofBoolean(true));
        w.setFormula(7, 0, R::ofBoolean(false));
        w.setFormula(8, 0, R::ofError(0x07));
        w.setFormula(9, 0, R::ofEmptyText());
        // The anchor of a shared formula in rows 10 to 12, counted from 0; the two members follow
        // directly below, and the 12 agrees with the row of the last one. Its result is a text, so
        // the record with the text comes after the one that describes the shared formula.
        w.setFormula(10, 0, R::ofText(QStringLiteral("甲")), F::SharedAnchor, 12);
        w.setFormula(11, 0, R::ofNumber(2), F::SharedMember);
        w.setFormula(12, 0, R::ofBoolean(true), F::SharedMember);
        // The same arrangement for an array formula: anchor in row 13, one member in row 14.
        w.setFormula(13, 0, R::ofText(QStringLiteral("乙")), F::ArrayAnchor, 14);
        w.setFormula(14, 0, R::ofNumber(7), F::ArrayMember);
        // An ordinary text right after the formulas shows that the reader finds its place again
        // once the extra records are past.
        w.setText(15, 0, QStringLiteral("后"));
        w.setBoolean(0, 1, true);
        w.setBoolean(1, 1, false);
        // Code i goes to row 2 + i of column B, so the order here is the order of the rows B3 to
        // B9. The fourth code, 0x17, lands in row index 5, which is B6, where #REF! is expected.
        const std::uint8_t codes[] = {0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A};
        for (int i = 0; i < 7; ++i)
            w.setError(2 + i, 1, codes[i]);
        // The same codes as formula results in column C, without 0x07, which cell A9 already
        // covers. Index 3, code 0x1D, lands in C4, where #NAME? is expected.
        const std::uint8_t resultCodes[] = {0x00, 0x0F, 0x17, 0x1D, 0x24, 0x2A};
        for (int i = 0; i < 6; ++i)
            w.setFormula(i, 2, R::ofError(resultCodes[i]));
        const QString path = dir_.filePath(QStringLiteral("stored.xls"));
        QVERIFY(w.save(path));
        openFile(path);
        QCOMPARE(textAt(address), text);
        // Sixteen rows come from column A and three columns from A to C, so cells holding
        // booleans, errors and formula results all count towards the range.
        QCOMPARE(usedRange(), QStringLiteral("1,1 16x3"));
    }

    // A drawn flag written as "=0" in the last row and column: the used range reaches it.
    void formulaCellsBelongToTheUsedRange() {
        // The texts end at B2. Only the formula in row index 2 and column index 6, which is G3,
        // stretches the range to 3 rows and 7 columns.
        const QString path = written("last_formula.xls", [](XlsWriter& w) {
            w.setText(0, 0, QStringLiteral("题号"));
            w.setText(1, 1, QStringLiteral("必答题"));
            w.setFormula(2, 6, XlsWriter::FormulaResult::ofNumber(0));
        });
        openFile(path);
        QCOMPARE(usedRange(), QStringLiteral("1,1 3x7"));
        QCOMPARE(textAt(QStringLiteral("G3")), QStringLiteral("0"));
    }

    // The names hold characters that a shell or an option parser would treat specially. Reading
    // the right cells back proves that the reader opened exactly this file.
    void fileNamesReachTheReaderAsTheyAre_data() {
        QTest::addColumn<QString>("name");
        // The reader program gets the name as its argument, with no shell and no option parsing between.
        QTest::newRow("Chinese, blanks") << QStringLiteral("第一 轮 题库.xls");
        QTest::newRow("leading dash") << QStringLiteral("-h.xls");
        QTest::newRow("quotes and shell characters") << QStringLiteral("a'b\"c $(x) `y` ;&|.xls");
        QTest::newRow("a line break") << QStringLiteral("two\nlines.xls");
    }
    void fileNamesReachTheReaderAsTheyAre() {
        QFETCH(QString, name);
        // The UTF-8 bytes belong to a temporary that lives until the call is over, which is long
        // enough because written turns them back into a QString.
        const QString path = written(name.toUtf8().constData(), [](XlsWriter& w) {
            w.setText(0, 0, QStringLiteral("题号"));
            w.setText(2, 1, QStringLiteral("北京"));
        });
        // written gives an empty path when the file could not be saved, so a file system that
        // refuses such a name fails here and not as a reading error.
        QVERIFY(!path.isEmpty());
        openFile(path);
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("题号"));
        QCOMPARE(textAt(QStringLiteral("B3")), QStringLiteral("北京"));
        // Row 2 has no cell but lies between A1 and B3, so the range still counts three rows.
        QCOMPARE(usedRange(), QStringLiteral("1,1 3x2"));
    }

    void usedRangeComesFromTheCells_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("range");
        QTest::addRow("template from A1") << fixture("template_layout.xls") << "1,1 4x7";
        // The range starts at the first filled cell and not at A1: rows 3 to 5 make three, columns
        // C to H make six.
        QTest::addRow("data from C3 to H5") << fixture("starts_at_c3.xls") << "3,3 3x6";
        // A worksheet without cells has no used range at all, rather than one of zero rows.
        QTest::addRow("empty worksheet") << fixture("empty_first_sheet.xls") << "empty";
        // The file's DIMENSION record claims 40 rows and 12 columns; the cells fill B2:C3.
        QTest::addRow("larger declared dimensions") << written("claims.xls", [](XlsWriter& w) {
            // The claim is larger than the cells on purpose. They stand at B2 and C3, so the range
            // starts at 2,2 and spans 2 by 2.
            w.claimDimensions(40, 12);
            w.setText(1, 1, QStringLiteral("甲"));
            w.setInteger(2, 2, 5);
        }) << "2,2 2x2";
    }
    void usedRangeComesFromTheCells() {
        QFETCH(QString, path);
        QFETCH(QString, range);
        openFile(path);
        QCOMPARE(usedRange(), range);
    }

    // A chain of properties can be followed without a check at each step: an unknown name gives an
    // empty object or no number, and asking an empty object gives an empty one again.
    void objectsAreReadByNameOrGiveTheEmptyObject() {
        openFile(fixture("starts_at_c3.xls"));
        WorkbookObject sheet = workbook_.currentWorksheetObject();
        QVERIFY(!sheet.isEmpty());
        QVERIFY(!sheet.property(u"usedrange").isEmpty()); // names in any case
        QVERIFY(sheet.property(u"Rows").isEmpty());       // a worksheet's rows are not offered
        QVERIFY(!sheet.numberProperty(u"Count"));
        WorkbookObject used = sheet.property(u"UsedRange");
        // The range has 3 rows and 6 columns, and its Count is the number of cells, 18.
        QCOMPARE(used.numberProperty(u"Count"), std::optional<double>(18));
        QVERIFY(used.property(u"Cells").isEmpty());
        // A number that is not offered comes back as no value, which a caller can tell from a
        // count of 0.
        QVERIFY(!used.numberProperty(u"Width"));

        WorkbookObject rows = used.property(u"Rows");
        // Releasing empties this one object; used stays usable, as the Columns taken from it below
        // show.
        rows.release();
        QVERIFY(rows.isEmpty());
        QVERIFY(!rows.numberProperty(u"Count"));

        // Objects of a workbook that has since been closed are empty.
        WorkbookObject columns = used.property(u"Columns");
        workbook_.close();
        QVERIFY(sheet.isEmpty());
        QVERIFY(columns.isEmpty());
        QVERIFY(!columns.numberProperty(u"Count"));
        // Going on from an object that has become empty is allowed and gives an empty one.
        QVERIFY(sheet.property(u"UsedRange").isEmpty());
        QVERIFY(workbook_.currentWorksheetObject().isEmpty());
    }

    // Worksheets are numbered from 1. The first one here is empty and the second is not, so the
    // text of B2 tells which one is being read.
    void currentWorksheetNumber() {
        openFile(fixture("empty_first_sheet.xls"));
        QCOMPARE(workbook_.worksheetCount(), 2);
        QCOMPARE(workbook_.currentWorksheet(), 1);
        QCOMPARE(textAt(QStringLiteral("B2")), QString());
        QVERIFY(workbook_.setCurrentWorksheet(2));
        QCOMPARE(workbook_.currentWorksheet(), 2);
        QCOMPARE(textAt(QStringLiteral("B2")), QStringLiteral("必答题"));
        QCOMPARE(usedRange(), QStringLiteral("1,1 2x2"));
        // No such worksheet: nothing changes.
        QVERIFY(!workbook_.setCurrentWorksheet(3));
        QVERIFY(!workbook_.setCurrentWorksheet(0));
        QCOMPARE(workbook_.currentWorksheet(), 2);
    }

    // The two corners are set separately and keep their values until they are set again, so the
    // order of the steps below matters: each one builds on the corner the step before left behind.
    void selectedRange() {
        openFile(fixture("template_layout.xls"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("题                   目"));
        QVERIFY(workbook_.setRangeFirstCell(u"A1"));
        QVERIFY(workbook_.setRangeLastCell(u"B2"));
        QCOMPARE(workbook_.rangeText(), QString()); // several cells have no one text
        QVERIFY(workbook_.setRangeLastCell(u"A1"));
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));
        // Besides malformed texts, the list has the first column past XFD and the first row past
        // 1048576, as well as a row number with a leading zero. After each refusal the old corner
        // must stand, which the next comparison checks.
        for (const char* bad : {"", "A", "1", "A0", "A01", "1A", "A1B", "A-1", "AAAA1", "XFE1", "A1048577"})
            QVERIFY2(!workbook_.setRangeFirstCell(QString::fromLatin1(bad)), bad);
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));

        // A fresh worksheet choice keeps the selection; the first preparation step puts it back on A1.
        QVERIFY(workbook_.setRangeFirstCell(u"D4") && workbook_.setRangeLastCell(u"D4"));
        QCOMPARE(workbook_.rangeText(), QStringLiteral("3.14"));
        // Both corners go back. If only the first one did, the selection would be A1 to D4,
        // several cells, and the text would be empty.
        workbook_.selectFirstCell();
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));
    }

    // Column letters count in base 26 with A as 1: AA is 26 + 1 = 27, ZZ is 26 × 26 + 26 = 702,
    // and XFD is 24 × 676 + 6 × 26 + 4 = 16384, the last column accepted.
    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addRow("A1") << "A1" << 1 << 1;
        QTest::addRow("G25") << "G25" << 25 << 7;
        QTest::addRow("Z9") << "Z9" << 9 << 26;
        QTest::addRow("AA10") << "AA10" << 10 << 27;
        QTest::addRow("IV65536") << "IV65536" << 65536 << 256;
        QTest::addRow("ZZ1") << "ZZ1" << 1 << 702;
        QTest::addRow("XFD1048576") << "XFD1048576" << 1048576 << 16384;
    }
    // Checks both directions, so address and position must turn into each other without loss. A
    // position names the row first, the reverse of the written address.
    void addresses() {
        QFETCH(QString, address);
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(platform::parseCellAddress(address), std::optional<CellPosition>(CellPosition{row, column}));
        QCOMPARE(platform::cellAddress({row, column}), address);
    }

    void stepsDoNothingWhereNothingIsOpen() {
        Excel程序 application;
        Excel工作簿 workbook;
        // The second round repeats the steps on objects that have already been through them, so
        // closing, detaching and quitting twice must be harmless too.
        for (int round = 0; round < 2; ++round) {
            workbook.activate();
            workbook.selectFirstCell();
            workbook.close();
            workbook.detach();
            application.quit();
        }
        QVERIFY(!workbook.isOpen());
        // 0 stands for no current worksheet, as real ones start at 1.
        QCOMPARE(workbook.currentWorksheet(), 0);
        QVERIFY(!workbook.setCurrentWorksheet(1));
        QVERIFY(workbook.currentWorksheetObject().isEmpty());
        QVERIFY(!workbook.setRangeFirstCell(u"A1"));
        QCOMPARE(workbook.rangeText(), QString());

        // Attached, never opened.
        application.start();
        workbook.attach(application);
        workbook.activate();
        workbook.close();
        // Activating a workbook that has no file open must not make it the active one.
        QVERIFY(application.activeWorkbook().isEmpty());
        workbook.detach();
        QVERIFY(!workbook.isAttached());
    }

    // Tries open in each state in turn: not attached, attached to an application that is not
    // running, and attached to one that is. Only the last succeeds.
    void theApplicationMustRun() {
        Excel程序 application;
        Excel工作簿 workbook;
        const QString path = fixture("template_layout.xls");
        const platform::Result<> result = workbook.open(path);
        QVERIFY(!result.ok());
        // This failure has its own opening words. Those for an unreadable file are different,
        // because here the file was never looked at.
        QCOMPARE(operatorText(path, result), QStringLiteral("无法打开文件“%1”：Excel程序没有启动。").arg(path));

        workbook.attach(application); // not started
        QVERIFY(!workbook.open(path).ok());

        application.start();
        // Attached a second time to the same application, now that it runs.
        workbook.attach(application);
        QVERIFY(workbook.open(path).ok());
        workbook.activate();
        QCOMPARE(application.activeWorkbook(), path);
        application.start(); // a second start keeps the session
        QVERIFY(workbook.isOpen());

        // Quitting the application closes what it had open.
        application.quit();
        QVERIFY(!workbook.isOpen());
        QCOMPARE(workbook.rangeText(), QString());
        QVERIFY(workbook.currentWorksheetObject().isEmpty());
        // Closing and detaching after the application has quit must also be possible, as that is
        // the state cleanup can meet.
        workbook.close();
        workbook.detach();
    }

    // Closing and detaching are separate steps. After the close the workbook is still attached and
    // could open another file; after the detach it cannot, while the application itself keeps
    // running.
    void theShutDownStepsCloseAndLetGo() {
        openFile(fixture("template_layout.xls"));
        workbook_.activate();
        workbook_.close();
        QVERIFY(!workbook_.isOpen());
        QVERIFY(application_.activeWorkbook().isEmpty());
        QVERIFY(workbook_.isAttached());
        workbook_.detach();
        QVERIFY(!workbook_.isAttached());
        QVERIFY(!workbook_.open(fixture("template_layout.xls")).ok());
        QVERIFY(application_.isRunning());
    }

    // The reason is only a part of the message, chosen so that it tells the kinds of failure
    // apart; the whole sentences are compared in failureWords.
    void unreadableFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("truncated") << fixture("broken_truncated.xls") << "文件已损坏";
        QTest::addRow("text file named .xls") << fixture("broken_text.xls") << "文件已损坏";
        QTest::addRow("missing") << dir_.filePath(QStringLiteral("没有这个文件.xls")) << "文件不存在";
        // A folder exists, but it is not a file, and is reported like a missing one.
        QTest::addRow("folder") << dir_.path() << "文件不存在";
        // FreeXL reports success without a handle for a text cell whose shared string is missing.
        QTest::addRow("shared string missing") << written("dangling.xls", [](XlsWriter& w) {
            // A1 is a proper text, so the file is sound up to the cell at C6, whose reference 999
            // points past the texts that were written.
            w.setText(0, 0, QStringLiteral("题号"));
            w.setStringReference(5, 2, 999);
        }) << "文件已损坏";
        // A file of no bytes at all: opened for writing and closed again with nothing put in.
        const QString empty = dir_.filePath(QStringLiteral("empty.xls"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTest::addRow("empty file") << empty << "文件已损坏";
        // Files on which FreeXL itself fails; the reading runs in a reader program, so this one lives on.
        QTest::addRow("FreeXL crashes on it") << fixture("broken_freexl_crash.xls") << "文件已损坏";
        QTest::addRow("FreeXL reads past a stack buffer") << fixture("broken_freexl_overread.xls") << "文件已损坏";
        QTest::addRow("FreeXL reads past a heap buffer") << fixture("broken_freexl_heap_overread.xls") << "文件已损坏";
        QTest::addRow("FreeXL reads past a heap buffer elsewhere")
            << fixture("broken_freexl_heap_overread_2.xls") << "文件已损坏";
        QTest::addRow("FreeXL asks for a 4 GB block") << fixture("broken_freexl_huge_block.xls") << "文件已损坏";
        // Two worksheets, so FreeXL reads the reader's copy of worksheet 1, and crashes on it as on the file.
        QTest::addRow("FreeXL crashes on the copy of worksheet 1")
            << fixture("broken_freexl_crash_two_sheets.xls") << "文件已损坏";
        // An .xlsx workbook is named as one, with the way to an .xls, and not called damaged.
        QTest::addRow("xlsx workbook") << fixture("template_layout.xlsx") << "Excel 97-2003 工作簿 (*.xls)";
        // The copy has the ending .xls but the contents of an .xlsx, so the contents must decide.
        // QFile::copy does not overwrite, hence the removal first; a failed copy gives an empty
        // path.
        QTest::addRow("xlsx workbook named .xls") << [this] {
            const QString path = dir_.filePath(QStringLiteral("saved_as_xlsx.xls"));
            QFile::remove(path);
            return QFile::copy(fixture("template_layout.xlsx"), path) ? path : QString();
        }() << ".xlsx工作簿";
    }
    // Starts from a workbook that is open, so the checks at the end show that the failed open has
    // closed it and not merely failed to open another.
    void unreadableFiles() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // A workbook open before stays closed after the failed open.
        openFile(fixture("template_layout.xls"));
        const platform::Result<> result = workbook_.open(path);
        QVERIFY(!result.ok());
        const QString error = operatorText(path, result);
        QVERIFY2(error.startsWith(QStringLiteral("无法作为Excel工作簿读取文件“%1”").arg(path)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Applies to both .xlsx rows, since the copy with the ending .xls has xlsx in its name as
        // well.
        if (path.contains(QLatin1String("xlsx")))
            QVERIFY2(!error.contains(QStringLiteral("损坏")), qPrintable(error));
        QVERIFY(!workbook_.isOpen());
        QCOMPARE(workbook_.currentWorksheet(), 0);
        // The marker, not an empty text: with no workbook open, even A1 is refused as a corner.
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("<no address>"));
    }

    // Only worksheet 1 is read when the workbook opens: a later one that cannot be read fails neither the
    // open nor worksheet 1, and is refused only when it is asked for.
    void laterWorksheetsAreReadWhenAskedFor() {
        // Cells go to the worksheet added last. The middle one holds only a reference to a text
        // that does not exist, so it alone is unreadable and lies between two good ones.
        const QString path = written("bad_second_sheet.xls", [](XlsWriter& w) {
            w.addSheet(QStringLiteral("题库"));
            w.setText(0, 0, QStringLiteral("题号"));
            w.setText(1, 1, QStringLiteral("必答题"));
            w.addSheet(QStringLiteral("坏的"));
            w.setStringReference(0, 0, 999);
            w.addSheet(QStringLiteral("第三页"));
            w.setText(1, 1, QStringLiteral("第三页的题"));
        });
        openFile(path);
        QCOMPARE(workbook_.worksheetCount(), 3);
        QCOMPARE(textAt(QStringLiteral("B2")), QStringLiteral("必答题"));
        QCOMPARE(usedRange(), QStringLiteral("1,1 2x2"));
        // The refusal must leave worksheet 1 current, and the bad worksheet must not stand in the
        // way of the one after it.
        QVERIFY(!workbook_.setCurrentWorksheet(2));
        QCOMPARE(workbook_.currentWorksheet(), 1);
        QVERIFY(workbook_.setCurrentWorksheet(3));
        QCOMPARE(textAt(QStringLiteral("B2")), QStringLiteral("第三页的题"));
        // Going back shows that worksheet 1 is still readable after another one has been chosen.
        QVERIFY(workbook_.setCurrentWorksheet(1));
        QCOMPARE(textAt(QStringLiteral("B2")), QStringLiteral("必答题"));
    }

    // A reader program that has not finished by its deadline is ended and the file refused; this one sleeps
    // for a minute and writes nothing.
    void aReaderPastItsDeadlineIsEnded() {
        Excel程序 application;
        // A workbook can be given its own reader program and deadline; 300 ms keeps the test
        // short.
        Excel工作簿 workbook(
            platform::xlsWorkbookReader(QStringLiteral(CONTEST_SLEEPING_READER), std::chrono::milliseconds(300)));
        application.start();
        workbook.attach(application);
        QElapsedTimer clock;
        clock.start();
        const QString path = fixture("template_layout.xls");
        const platform::Result<> result = workbook.open(path);
        // The limit is far above the deadline, to allow for a busy machine, and far below the
        // minute the program sleeps, so passing it shows that the program was not waited for.
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(!result.ok());
        const QString error = operatorText(path, result);
        QVERIFY2(error.startsWith(QStringLiteral("无法作为Excel工作簿读取文件“%1”").arg(path)), qPrintable(error));
        // The deadline of 300 ms appears in the message in seconds.
        QVERIFY2(error.contains(QStringLiteral("0.3秒内没有读完")), qPrintable(error));
        QVERIFY(!workbook.isOpen());
    }

    // A reader program that the system will not start is named in the operator's words, not the system's.
    void aReaderThatCannotStartIsNamedInChinese_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        QTest::addRow("no such program") << QStringLiteral("/nonexistent/contest-draw-xls-reader")
                                         << QStringLiteral("找不到读取程序。");
        // An ordinary workbook file stands in for the program; as a data file it has no permission
        // to be executed, and that is the reason expected.
        QTest::addRow("a file that is no program")
            << fixture("template_layout.xls") << QStringLiteral("没有运行读取程序的权限。");
    }
    void aReaderThatCannotStartIsNamedInChinese() {
        QFETCH(QString, program);
        QFETCH(QString, reason);
        Excel程序 application;
        // A generous deadline, so that the failure to start is what gets reported and not a lack
        // of time.
        Excel工作簿 workbook(platform::xlsWorkbookReader(program, std::chrono::seconds(30)));
        application.start();
        workbook.attach(application);
        const QString path = fixture("template_layout.xls");
        const platform::Result<> result = workbook.open(path);
        QVERIFY(!result.ok());
        // Compared whole, so that no wording from the system can slip in before or after the
        // reason.
        QCOMPARE(operatorText(path, result),
                 QStringLiteral("无法作为Excel工作簿读取文件“%1”：无法启动读取：").arg(path) + reason);
    }

    // The operator's words for every way a workbook fails, whole: the opening names the file, the detail
    // names the worksheet, the cell, the reader or the deadline, and the system's reasons are Chinese.
    void failureWords_data() {
        // The meaning of detail depends on the code: a worksheet number, a cell, a program name, a
        // system error number as decimal text, or the seconds of a deadline. It is empty where the
        // code says everything.
        QTest::addColumn<platform::FailureCode>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("words");
        using C = platform::FailureCode;
        // The shared opening of the sentences. Only the row for an application that is not started
        // spells out its own, as that one does not speak of reading a workbook.
        const QString file = QStringLiteral("无法作为Excel工作簿读取文件“/题库/第一轮.xls”：");
        QTest::addRow("application not started")
            << C::ExcelNotStarted << QString() << "无法打开文件“/题库/第一轮.xls”：Excel程序没有启动。";
        QTest::addRow("missing") << C::FileMissing << QString() << file + "文件不存在。";
        QTest::addRow("damaged") << C::NotAWorkbook << QString()
                                 << file + "文件已损坏，或不是Excel 97-2003工作簿（.xls）。";
        QTest::addRow("password") << C::WorkbookPassword << QString() << file + "文件受密码保护。";
        QTest::addRow("xlsx")
            << C::XlsxWorkbook << QString()
            << file + "这是Excel 2007或更新版本的.xlsx工作簿，本软件只能读取Excel 97-2003工作簿（.xls）。"
                      "请在Excel中打开它，用“另存为”选择“Excel 97-2003 工作簿 (*.xls)”保存后再导入。";
        QTest::addRow("no worksheet readable") << C::NoWorksheetReadable << QString() << file + "读不出其中的工作表。";
        QTest::addRow("no worksheet") << C::NoWorksheet << QString() << file + "工作簿中没有工作表。";
        QTest::addRow("worksheet") << C::WorksheetUnreadable << "2" << file + "工作表2无法读取。";
        QTest::addRow("worksheet not copied")
            << C::WorksheetNotCopied << "3" << file + "工作表3无法读取：读取程序无法在内存中存放它的副本。";
        // The detail for a cell joins two parts, the worksheet number and the address, so it is
        // built by the same function the reading side can use and not written by hand.
        QTest::addRow("cell") << C::CellUnreadable << platform::worksheetCellDetail(1, u"AB12")
                              << file + "工作表1的单元格AB12无法读取。";
        QTest::addRow("reader missing") << C::ReaderMissing << "contest-draw-xls-reader"
                                        << file + "找不到读取程序contest-draw-xls-reader。";
        QTest::addRow("reader not found")
            << C::ReaderNotStarted << QString::number(ENOENT) << file + "无法启动读取：找不到读取程序。";
        QTest::addRow("reader not permitted")
            << C::ReaderNotStarted << QString::number(EACCES) << file + "无法启动读取：没有运行读取程序的权限。";
        QTest::addRow("reader no program") << C::ReaderNotStarted << QString::number(ENOEXEC)
                                           << file + "无法启动读取：读取程序不是这台计算机能运行的程序。";
        QTest::addRow("no memory") << C::ReaderNotStarted << QString::number(EAGAIN)
                                   << file + "无法启动读取：系统内存或可运行的程序数量不足。";
        QTest::addRow("too many files") << C::ReaderNotStarted << QString::number(EMFILE)
                                        << file + "无法启动读取：系统中打开的文件过多。";
        // EIO has no sentence of its own and so takes the general one, which shows the error
        // number.
        QTest::addRow("other system error") << C::ReaderNotStarted << QString::number(EIO)
                                            << file + QStringLiteral("无法启动读取：系统错误（错误码%1）。").arg(EIO);
        QTest::addRow("past the deadline")
            << C::ReaderPastDeadline << "0.3" << file + "文件在0.3秒内没有读完，已停止读取。它可能过大或已损坏。";
        QTest::addRow("empty worksheet 1") << C::FirstWorksheetEmpty << QString() << file + "工作表1中没有任何内容。";
        QTest::addRow("titles only") << C::NoQuestionsBelowTitles << QString()
                                     << file + "工作表1中只有第1行的标题，没有试题。";
    }
    // Nothing is opened here: the path need not exist, because the sentence is made from the path,
    // the code and the detail alone.
    void failureWords() {
        QFETCH(platform::FailureCode, code);
        QFETCH(QString, detail);
        QFETCH(QString, words);
        QCOMPARE(platform::workbookReasonForOperator(QStringLiteral("/题库/第一轮.xls"), {code, detail}), words);
    }

    // Worksheet 1 declares 134,217,728 rows and no column. Rows were once made for the whole declared
    // extent before any cell was read: 3 GB for a 6 KB file.
    void aDeclaredExtentCostsNothing() {
        // The peak only ever grows, so it is taken before the open and the difference is what this
        // test added.
        const long before = peakResidentKilobytes();
        openFile(fixture("declares_huge_sheet.xls"));
        QCOMPARE(workbook_.worksheetCount(), 2);
        // Many rows are declared but no cell is there, so the used range is empty however large
        // the claim is.
        QVERIFY(workbook_.currentWorksheetObject().property(u"UsedRange").isEmpty());
        QVERIFY(workbook_.setCurrentWorksheet(2));
        // The second worksheet is still readable after the oversized one; its single cell is B2.
        QCOMPARE(usedRange(), QStringLiteral("2,2 1x1"));
        // 256 × 1024 KB is 256 MB, enough room for ordinary use and far below the 3 GB that making
        // all the declared rows would take.
        QVERIFY2(peakResidentKilobytes() - before < 256 * 1024,
                 qPrintable(QStringLiteral("%1 KB more").arg(peakResidentKilobytes() - before)));
    }

private:
    // The highest resident memory this process has had so far, which Linux gives in kilobytes.
    // RUSAGE_SELF leaves out child processes, so memory used by a separate reader program does not
    // count here.
    static long peakResidentKilobytes() {
        rusage usage{};
        return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(WorkbookTest)
#include "tst_workbook.moc"
