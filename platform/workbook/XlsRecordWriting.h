#pragma once

#include "platform/workbook/FrameWriter.h"

namespace platform {

// Reads worksheet `worksheet` (from 1) of the .xls workbook at `path` and writes it, with the number of
// worksheets in the workbook, and every cell with a value as the records of XlsRecords.h, ending with Done; a
// failure is written as a record too, so this always succeeds. The other worksheets are not read. Runs in the
// reader program (xls_reader_main.cpp), since FreeXL crashes on some damaged files.
void writeWorksheetRecords(const char* path, unsigned int worksheet, FrameWriter& out);

} // namespace platform
