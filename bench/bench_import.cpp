// Imports a worksheet of 65,536 rows x 7 columns (a title row and 65,535 questions, the most an .xls sheet
// holds) into an in-memory question grid through the import, and through the question bank window's 导  入
// into its own grid (高级表格, until the view has heard of the new cells), and, on the same file in the same
// run, lets FreeXL alone read every cell: the reference both are measured against. The three take turns,
// seven rounds, and the best time of each counts, so that a busy machine weighs on all three alike.
//   bench_import [rows]       (on the offscreen platform unless QT_QPA_PLATFORM says otherwise)
// Like the program, it finds the reader program beside itself, where the build links the one it made.
// The reference calls FreeXL directly, so this file includes <freexl.h> too; the program itself reaches
// FreeXL only through platform/workbook.
#include "bench/BenchReport.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/failure/Failure.h"
#include "question_bank/BankWindow.h"
#include "question_bank/ExcelImport.h"
#include "tests/support/MemoryGrid.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/XlsWriter.h"

#include <freexl.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

const char* const kTypes[] = {"必答题", "抢答题", "风险题"};

bool writeSheet(const QString& path, int rows) {
    XlsWriter writer;
    writer.addSheet(QStringLiteral("题库"));
    const QStringList titles{
        QStringLiteral("题号"),        QStringLiteral("题型"), QStringLiteral("题                   目"),
        QStringLiteral("答       案"), QStringLiteral("限时"), QStringLiteral("分值"),
        QStringLiteral("是否抽过")};
    for (int c = 0; c < titles.size(); ++c)
        writer.setText(0, c, titles[c]);
    for (int r = 1; r < rows; ++r) {
        writer.setInteger(r, 0, r);
        writer.setText(r, 1, QString::fromUtf8(kTypes[r % 3]));
        writer.setText(r, 2, QStringLiteral("第%1题：我国的首都是哪座城市？请说出它的名称。").arg(r));
        writer.setText(r, 3, QStringLiteral("答案%1：北京").arg(r));
        writer.setInteger(r, 4, 30);
        writer.setNumber(r, 5, 10.0 * (1 + r % 3));
        writer.setInteger(r, 6, 0);
    }
    return writer.save(path);
}

// FreeXL alone: open the file, read every cell of worksheet 1, close. Returns the number of cells with a
// value, or -1 when the file could not be read.
long long readWithFreeXl(const QByteArray& path) {
    const void* handle = nullptr;
    long long filled = -1;
    if (freexl_open(path.constData(), &handle) == FREEXL_OK && handle &&
        freexl_select_active_worksheet(handle, 0) == FREEXL_OK) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
            filled = 0;
            for (unsigned int r = 0; r < rows; ++r) {
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue value{};
                    if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                        ++filled;
                }
            }
        }
    }
    if (handle)
        freexl_close(handle);
    return filled;
}

double milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Whether the grid's last row holds the sheet's last question.
template <typename Cell> bool lastRowRight(int rows, Cell cell) {
    const int last = rows - 1;
    return cell(last, 0) == QString::number(last) && cell(last, 3) == QStringLiteral("答案%1：北京").arg(last) &&
           cell(last, 5) == QString::number(10 * (1 + last % 3));
}

// The window's import of `path`, shown, on an empty bank; the window is made before the clock starts.
// Returns the milliseconds from the click of 导  入 until the grid's view has taken the cells in, or -1
// when the grid does not hold the sheet afterwards.
double importThroughWindow(const QString& path, int rows) {
    platform::setFileDialogHandler([&](const platform::FileDialogRecord&) { return path; });
    QStringList messages;
    platform::setMessageHandler([&](const platform::MessageRecord& m) { messages << m.text; });
    题库维护窗口 window(nullptr, {}); // no contest screen for a save to close
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    window.按钮4->click();
    QCoreApplication::processEvents();
    const double elapsed = milliseconds(clock);

    platform::setFileDialogHandler({});
    platform::setMessageHandler({});
    const 高级表格& grid = *window.高级表格1;
    const bool right = messages == QStringList{QStringLiteral("导入成功")} && grid.rowCount() == rows &&
                       grid.columnCount() == 7 && lastRowRight(rows, [&](int r, int c) { return grid.cell(r, c); });
    if (!right)
        std::fprintf(stderr, "the window's import went wrong: %s\n", qPrintable(messages.join(QLatin1Char(' '))));
    return right ? elapsed : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 65536) : 65536;
    QTemporaryDir work;
    // The window opens data.mdb of the current directory: an empty bank (made or the run ends by throwing).
    QDir::setCurrent(work.path());
    makeTestDatabase(work.path(), {});
    const QString path = work.filePath(QStringLiteral("questions.xls"));
    if (!writeSheet(path, rows)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray nativePath = QFile::encodeName(path);

    double referenceMs = std::numeric_limits<double>::max();
    double import = std::numeric_limits<double>::max();
    double windowImport = std::numeric_limits<double>::max();
    long long filled = 0;
    bool gridRight = true;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        filled = readWithFreeXl(nativePath);
        referenceMs = std::min(referenceMs, milliseconds(clock));

        {
            MemoryGrid grid;
            Excel程序 application;
            Excel工作簿 workbook;
            clock.restart();
            application.start();
            workbook.attach(application);
            const platform::Result<> result = importFirstWorksheet(application, workbook, path, grid);
            import = std::min(import, milliseconds(clock));
            gridRight = gridRight && result.ok() && grid.rowCount() == rows && grid.columnCount() == 7 &&
                        lastRowRight(rows, [&](int r, int c) { return grid.cellText(r, c); });
            if (!result.ok())
                std::fprintf(stderr, "%s\n", qPrintable(platform::workbookReasonForOperator(path, result.failure())));
        }

        const double throughWindow = importThroughWindow(path, rows);
        gridRight = gridRight && throughWindow >= 0;
        if (throughWindow >= 0)
            windowImport = std::min(windowImport, throughWindow);
    }

    const QByteArray reference =
        QStringLiteral("FreeXL alone reading every cell of the same file (%1 cells with a value)").arg(filled).toUtf8();
    const QByteArray figure = QStringLiteral("import of a %1-row sheet into an in-memory grid").arg(rows).toUtf8();
    reportFigure(figure.constData(), import, reference.constData(), referenceMs, "under 2000 ms, within 3 x");
    const QByteArray windowFigure =
        QStringLiteral("import of a %1-row sheet through the question bank window into its grid").arg(rows).toUtf8();
    reportFigure(windowFigure.constData(), windowImport, reference.constData(), referenceMs,
                 "under 2000 ms, within 3 x");
    return gridRight && filled == 7LL * rows ? 0 : 1;
}
