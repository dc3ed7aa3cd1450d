// Imports a worksheet of 65,536 rows x 7 columns (a title row and 65,535 questions, the most an .xls sheet
// holds) into an in-memory question grid through the import, and, on the same file in the same run, lets
// FreeXL alone read every cell: the reference the import is measured against. Each is run seven times and
// the best time counts.
//   bench_import [rows]
// The reference calls FreeXL directly, so this file includes <freexl.h> too; the program itself reaches
// FreeXL only through platform/workbook.
#include "BenchReport.h"
#include "ExcelImport.h"
#include "MemoryGrid.h"
#include "XlsWriter.h"

#include <freexl.h>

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

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 65536) : 65536;
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("questions.xls"));
    if (!writeSheet(path, rows)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray nativePath = QFile::encodeName(path);

    double referenceMs = std::numeric_limits<double>::max();
    double import = std::numeric_limits<double>::max();
    long long filled = 0;
    bool gridRight = true;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        filled = readWithFreeXl(nativePath);
        referenceMs = std::min(referenceMs, milliseconds(clock));

        MemoryGrid grid;
        Excel程序 application;
        Excel工作簿 workbook;
        clock.restart();
        application.start();
        workbook.attach(application);
        const ImportResult result = importFirstWorksheet(application, workbook, path, grid);
        import = std::min(import, milliseconds(clock));
        const int last = rows - 1;
        gridRight = gridRight && result.imported && grid.rowCount() == rows && grid.columnCount() == 7 &&
                    grid.cellText(last, 0) == QString::number(last) &&
                    grid.cellText(last, 3) == QStringLiteral("答案%1：北京").arg(last) &&
                    grid.cellText(last, 5) == QString::number(10 * (1 + last % 3));
        if (!result.imported)
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
    }

    const QByteArray figure = QStringLiteral("import of a %1-row sheet into the grid").arg(rows).toUtf8();
    const QByteArray reference =
        QStringLiteral("FreeXL alone reading every cell of the same file (%1 cells with a value)").arg(filled).toUtf8();
    reportFigure(figure.constData(), import, reference.constData(), referenceMs, "under 2000 ms, within 3 x");
    return gridRight && filled == 7LL * rows ? 0 : 1;
}
