// The program's reader of .xls workbooks, with the reader program the build made: the fuzz target runs from a
// folder of its own, where no reader lies beside it.
#include "fuzz/FuzzedReader.h"
#include "platform/workbook/XlsWorkbookReader.h"

std::shared_ptr<const platform::WorkbookReader> fuzzedReader() {
    static const auto reader =
        platform::xlsWorkbookReader(QStringLiteral(CONTEST_XLS_READER_PROGRAM), platform::kXlsReaderDeadline);
    return reader;
}
