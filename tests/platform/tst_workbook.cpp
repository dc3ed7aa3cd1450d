// The workbook over real .xls files: what a cell reads as, the used range, the worksheet objects and
// the selected range, the steps that must be safe with nothing open, and the files that cannot be read.
#include "XlsWriter.h"
#include "workbook/CellAddress.h"
#include "workbook/ExcelApplication.h"
#include "workbook/ExcelWorkbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>

using platform::CellPosition;
using platform::WorkbookObject;

namespace {
QString fixture(const char* name) {
    return QStringLiteral(CONTEST_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}
} // namespace

class WorkbookTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    Excel程序 application_;
    Excel工作簿 workbook_;

    void openFile(const QString& path) {
        application_.start();
        workbook_.attach(application_);
        const WorkbookOpenResult result = workbook_.open(path);
        QVERIFY2(result.opened, qPrintable(result.error));
    }

    QString textAt(const QString& address) {
        if (!workbook_.setRangeFirstCell(address) || !workbook_.setRangeLastCell(address))
            return QStringLiteral("<no address>");
        return workbook_.rangeText();
    }

    // The used range of the current worksheet as "Row,Column Rows.Count x Columns.Count", or "empty".
    QString usedRange() {
        WorkbookObject used = workbook_.currentWorksheetObject().property(u"UsedRange");
        if (used.isEmpty())
            return QStringLiteral("empty");
        return QStringLiteral("%1,%2 %3x%4")
            .arg(used.numberProperty(u"Row").value_or(-1))
            .arg(used.numberProperty(u"Column").value_or(-1))
            .arg(used.property(u"Rows").numberProperty(u"Count").value_or(-1))
            .arg(used.property(u"Columns").numberProperty(u"Count").value_or(-1));
    }

    QString written(const char* name, const std::function<void(XlsWriter&)>& fill) {
        XlsWriter writer;
        fill(writer);
        const QString path = dir_.filePath(QString::fromUtf8(name));
        if (!writer.save(path))
            return {};
        return path;
    }

private slots:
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
        QTest::addRow("TRUE reads as 1") << "G1"
                                         << "1";
        QTest::addRow("date") << "H1"
                              << "2024-05-01";
        QTest::addRow("date and time") << "I1"
                                       << "2024-05-01 08:30:00";
        QTest::addRow("time") << "J1"
                              << "08:30:00";
        QTest::addRow("formula reads as empty") << "K1"
                                                << "";
        QTest::addRow("blanks are a text") << "L1"
                                           << "  ";
        QTest::addRow("beyond the cells") << "M1"
                                          << "";
        QTest::addRow("lower-case address") << "b1"
                                            << "30";
    }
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
            w.setNumber(0, 3, -0.0);
            w.setNumber(0, 4, 65536.0);
        });
        openFile(path);
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("30"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("30"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("2.5"));
        QCOMPARE(textAt(QStringLiteral("D1")), QStringLiteral("0"));
        QCOMPARE(textAt(QStringLiteral("E1")), QStringLiteral("65536"));
    }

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
        const QString path = written(name.toUtf8().constData(), [](XlsWriter& w) {
            w.setText(0, 0, QStringLiteral("题号"));
            w.setText(2, 1, QStringLiteral("北京"));
        });
        QVERIFY(!path.isEmpty());
        openFile(path);
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("题号"));
        QCOMPARE(textAt(QStringLiteral("B3")), QStringLiteral("北京"));
        QCOMPARE(usedRange(), QStringLiteral("1,1 3x2"));
    }

    void usedRangeComesFromTheCells_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("range");
        QTest::addRow("template from A1") << fixture("template_layout.xls") << "1,1 4x7";
        QTest::addRow("data from C3 to H5") << fixture("starts_at_c3.xls") << "3,3 3x6";
        QTest::addRow("empty worksheet") << fixture("empty_first_sheet.xls") << "empty";
        // The file's DIMENSION record claims 40 rows and 12 columns; the cells fill B2:C3.
        QTest::addRow("larger declared dimensions") << written("claims.xls", [](XlsWriter& w) {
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

    void objectsAreReadByNameOrGiveTheEmptyObject() {
        openFile(fixture("starts_at_c3.xls"));
        WorkbookObject sheet = workbook_.currentWorksheetObject();
        QVERIFY(!sheet.isEmpty());
        QVERIFY(!sheet.property(u"usedrange").isEmpty()); // names in any case
        QVERIFY(sheet.property(u"Rows").isEmpty());       // a worksheet's rows are not offered
        QVERIFY(!sheet.numberProperty(u"Count"));
        WorkbookObject used = sheet.property(u"UsedRange");
        QCOMPARE(used.numberProperty(u"Count"), std::optional<double>(18));
        QVERIFY(used.property(u"Cells").isEmpty());
        QVERIFY(!used.numberProperty(u"Width"));

        WorkbookObject rows = used.property(u"Rows");
        rows.release();
        QVERIFY(rows.isEmpty());
        QVERIFY(!rows.numberProperty(u"Count"));

        // Objects of a workbook that has since been closed are empty.
        WorkbookObject columns = used.property(u"Columns");
        workbook_.close();
        QVERIFY(sheet.isEmpty());
        QVERIFY(columns.isEmpty());
        QVERIFY(!columns.numberProperty(u"Count"));
        QVERIFY(sheet.property(u"UsedRange").isEmpty());
        QVERIFY(workbook_.currentWorksheetObject().isEmpty());
    }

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

    void selectedRange() {
        openFile(fixture("template_layout.xls"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("题                   目"));
        QVERIFY(workbook_.setRangeFirstCell(u"A1"));
        QVERIFY(workbook_.setRangeLastCell(u"B2"));
        QCOMPARE(workbook_.rangeText(), QString()); // several cells have no one text
        QVERIFY(workbook_.setRangeLastCell(u"A1"));
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));
        for (const char* bad : {"", "A", "1", "A0", "A01", "1A", "A1B", "A-1", "AAAA1", "XFE1", "A1048577"})
            QVERIFY2(!workbook_.setRangeFirstCell(QString::fromLatin1(bad)), bad);
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));

        // A fresh worksheet choice keeps the selection; the first preparation step puts it back on A1.
        QVERIFY(workbook_.setRangeFirstCell(u"D4") && workbook_.setRangeLastCell(u"D4"));
        QCOMPARE(workbook_.rangeText(), QStringLiteral("3.14"));
        workbook_.selectFirstCell();
        QCOMPARE(workbook_.rangeText(), QStringLiteral("题号"));
    }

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
        for (int round = 0; round < 2; ++round) {
            workbook.activate();
            workbook.selectFirstCell();
            workbook.close();
            workbook.detach();
            application.quit();
        }
        QVERIFY(!workbook.isOpen());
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
        QVERIFY(application.activeWorkbook().isEmpty());
        workbook.detach();
        QVERIFY(!workbook.isAttached());
    }

    void theApplicationMustRun() {
        Excel程序 application;
        Excel工作簿 workbook;
        const QString path = fixture("template_layout.xls");
        WorkbookOpenResult result = workbook.open(path);
        QVERIFY(!result.opened);
        QVERIFY(result.error.contains(path));

        workbook.attach(application); // not started
        QVERIFY(!workbook.open(path).opened);

        application.start();
        workbook.attach(application);
        QVERIFY(workbook.open(path).opened);
        workbook.activate();
        QCOMPARE(application.activeWorkbook(), path);
        application.start(); // a second start keeps the session
        QVERIFY(workbook.isOpen());

        // Quitting the application closes what it had open.
        application.quit();
        QVERIFY(!workbook.isOpen());
        QCOMPARE(workbook.rangeText(), QString());
        QVERIFY(workbook.currentWorksheetObject().isEmpty());
        workbook.close();
        workbook.detach();
    }

    void theShutDownStepsCloseAndLetGo() {
        openFile(fixture("template_layout.xls"));
        workbook_.activate();
        workbook_.close();
        QVERIFY(!workbook_.isOpen());
        QVERIFY(application_.activeWorkbook().isEmpty());
        QVERIFY(workbook_.isAttached());
        workbook_.detach();
        QVERIFY(!workbook_.isAttached());
        QVERIFY(!workbook_.open(fixture("template_layout.xls")).opened);
        QVERIFY(application_.isRunning());
    }

    void unreadableFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("truncated") << fixture("broken_truncated.xls") << "文件已损坏";
        QTest::addRow("text file named .xls") << fixture("broken_text.xls") << "文件已损坏";
        QTest::addRow("missing") << dir_.filePath(QStringLiteral("没有这个文件.xls")) << "文件不存在";
        QTest::addRow("folder") << dir_.path() << "文件不存在";
        // FreeXL reports success without a handle for a text cell whose shared string is missing.
        QTest::addRow("shared string missing") << written("dangling.xls", [](XlsWriter& w) {
            w.setText(0, 0, QStringLiteral("题号"));
            w.setStringReference(5, 2, 999);
        }) << "文件已损坏";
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
    }
    void unreadableFiles() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // A workbook open before stays closed after the failed open.
        openFile(fixture("template_layout.xls"));
        const WorkbookOpenResult result = workbook_.open(path);
        QVERIFY(!result.opened);
        QVERIFY2(result.error.startsWith(QStringLiteral("无法作为Excel工作簿读取文件“%1”").arg(path)),
                 qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QVERIFY(!workbook_.isOpen());
        QCOMPARE(workbook_.currentWorksheet(), 0);
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("<no address>"));
    }

    // Worksheet 1 declares 134,217,728 rows and no column. Rows were once made for the whole declared
    // extent before any cell was read: 3 GB for a 6 KB file.
    void aDeclaredExtentCostsNothing() {
        const long before = peakResidentKilobytes();
        openFile(fixture("declares_huge_sheet.xls"));
        QCOMPARE(workbook_.worksheetCount(), 2);
        QVERIFY(workbook_.currentWorksheetObject().property(u"UsedRange").isEmpty());
        QVERIFY(workbook_.setCurrentWorksheet(2));
        QCOMPARE(usedRange(), QStringLiteral("2,2 1x1"));
        QVERIFY2(peakResidentKilobytes() - before < 256 * 1024,
                 qPrintable(QStringLiteral("%1 KB more").arg(peakResidentKilobytes() - before)));
    }

private:
    static long peakResidentKilobytes() {
        rusage usage{};
        return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
    }
};

QTEST_GUILESS_MAIN(WorkbookTest)
#include "tst_workbook.moc"
