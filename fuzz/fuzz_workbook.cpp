// libFuzzer target over the .xls workbook: each input is written to a file and imported into an in-memory
// question grid exactly as the question bank's import does it (open, worksheet 1, used range, every cell
// through the selected range, shut-down), then every other worksheet of the same file is walked through its
// objects. FreeXL reads only from a path, hence the file. The reading runs where the target's reader puts it
// (FuzzedReader.h): in fuzz_workbook in the reader program, as in the program, where a crash must come back
// as a refused file; in fuzz_workbook_reader on a thread of this process. A crash, a sanitizer report, a hang
// or a runaway allocation in this process is a finding; so is a sanitizer report of the reader from our own
// code (scripts/fuzz sorts the reader's reports).
//   fuzz_workbook [libFuzzer options] CORPUS_DIR [SEED_DIR...]
#include "fuzz/FuzzedReader.h"
#include "question_bank/ExcelImport.h"
#include "tests/support/MemoryGrid.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

// FreeXL hands iconv more input than its stack buffer holds when a compound file's directory is damaged in a
// certain way (tests/data/broken_freexl_overread.xls). The sanitizer's check of iconv's input would end the
// reading on its thread, and with it the fuzzer, on every such input, and the fuzzer would meet that one fault
// over and over instead of looking further into the file. This iconv, which FreeXL reaches in place of the
// sanitizer's, calls the C library's without that check; the fault stays covered by its fixture in the test
// suite.
extern "C" std::size_t iconv(iconv_t cd, char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
    using Iconv = std::size_t (*)(iconv_t, char**, std::size_t*, char**, std::size_t*);
    static const auto real = reinterpret_cast<Iconv>(dlsym(RTLD_NEXT, "iconv"));
    return real(cd, in, inLeft, out, outLeft);
}

namespace {

// One file per process, so parallel jobs never share one.
const QString& inputPath() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_workbook_%1.xls").arg(static_cast<qint64>(::getpid())));
    return path;
}

bool writeInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray path = QFile::encodeName(inputPath());
    std::FILE* file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Reads what the import leaves in the grid, so a cell that holds a dangling text is touched.
std::size_t touchGrid(const MemoryGrid& grid) {
    std::size_t total = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            total += static_cast<std::size_t>(grid.cellText(r, c).size());
    return total;
}

// The other worksheets the way the import reaches worksheet 1 (each read when first asked for): count, used
// range, each cell's text.
std::size_t walkWorksheets(Excel工作簿& workbook) {
    std::size_t total = 0;
    for (int sheet = 2; sheet <= workbook.worksheetCount(); ++sheet) {
        const int rows = 取已用行数(workbook, sheet);
        const int columns = 取已用列数(workbook, sheet);
        if (!workbook.setCurrentWorksheet(sheet))
            continue; // read only now, and unreadable: refused, as worksheet 1 would be
        for (int r = 1; r <= std::min(rows, 64); ++r) {
            for (int c = 1; c <= std::min(columns, 16); ++c) {
                const QString address = 列号转字母(c) + QString::number(r);
                if (workbook.setRangeFirstCell(address) && workbook.setRangeLastCell(address))
                    total += static_cast<std::size_t>(workbook.rangeText().size());
            }
        }
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeInput(data, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(inputPath()));
        std::abort();
    }

    MemoryGrid grid;
    Excel程序 application;
    Excel工作簿 workbook(fuzzedReader());
    application.start();
    workbook.attach(application);
    const platform::Result<> result = importFirstWorksheet(application, workbook, inputPath(), grid);
    // A refusal's words name the file; a success leaves at least the title row and the question columns.
    if (!result && !platform::workbookReasonForOperator(inputPath(), result.failure()).contains(inputPath()))
        std::abort();
    if (result && (grid.rowCount() < 1 || grid.columnCount() < kQuestionGridColumns))
        std::abort();
    volatile std::size_t sink = touchGrid(grid);

    application.start();
    workbook.attach(application);
    if (workbook.open(inputPath()))
        sink = sink + walkWorksheets(workbook);
    workbook.close();
    workbook.detach();
    application.quit();
    return 0;
}
