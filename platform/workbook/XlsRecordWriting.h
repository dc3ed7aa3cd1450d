#pragma once

#include "FrameWriter.h"

namespace platform {

// Reads the .xls workbook at `path` with FreeXL and writes every worksheet and every cell with a value as
// the records of XlsRecords.h, ending with Done; a failure is written as a record too, so this always
// succeeds. Runs in the reader program (xls_reader_main.cpp), since FreeXL crashes on some damaged files.
void writeWorkbookRecords(const char* path, FrameWriter& out);

} // namespace platform
