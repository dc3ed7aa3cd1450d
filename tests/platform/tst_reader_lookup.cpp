// Where the program finds its workbook reader: beside itself, and nowhere else. This test has none beside it,
// although the build made one in the program's own folder.
#include "platform/failure/Failure.h"
#include "platform/workbook/ExcelApplication.h"
#include "platform/workbook/ExcelWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

class ReaderLookupTest : public QObject {
    Q_OBJECT

private slots:
    void noReaderBesideTheProgramIsNamed() {
        QVERIFY(!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("contest-draw-xls-reader")));
        QVERIFY(QFileInfo(QStringLiteral(CONTEST_BUILT_READER)).isExecutable());
        Excel程序 application;
        Excel工作簿 workbook;
        application.start();
        workbook.attach(application);
        const QString path = QStringLiteral(CONTEST_TEST_DATA_DIR "/template_layout.xls");
        const platform::Result<> opened = workbook.open(path);
        QVERIFY(!opened);
        QCOMPARE(platform::workbookReasonForOperator(path, opened.failure()),
                 QStringLiteral("无法作为Excel工作簿读取文件“%1”：找不到读取程序contest-draw-xls-reader。").arg(path));
    }
};

QTEST_GUILESS_MAIN(ReaderLookupTest)
#include "tst_reader_lookup.moc"
