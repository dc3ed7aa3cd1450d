#pragma once

#include "platform/workbook/XlsCellValues.h"

#include <cstdint>
#include <vector>

// One worksheet of an .xls workbook taken out of its compound file with libgsf, for FreeXL to read alone:
// FreeXL reads every worksheet of the file it opens, so one that it cannot read would fail them all, and a
// large one would cost its time and memory to no purpose. The walk reads the workbook stream's globals (up to
// their EOF) and the worksheet's own substream, which its BOUNDSHEET record locates, and nothing else.
namespace platform::xls {

struct WorksheetCopy {
    enum class Outcome {
        Copied,
        // The workbook holds this one worksheet: FreeXL reads the file as it is, and no copy was made.
        Whole,
        // No compound file at all: an older single-sheet file (BIFF2 to BIFF4), or no workbook, which FreeXL
        // may still tell apart.
        NotCompoundFile,
        Damaged,
        // The workbook stream is encrypted (FILEPASS): nothing but its record headers can be read.
        Encrypted,
        // No such worksheet, or no worksheet substream where its BOUNDSHEET record points.
        WorksheetUnreadable,
        // The copy could not be made in the file given for it, or its stream would be over 450 MB.
        NoWorkingCopy,
    };
    Outcome outcome = Outcome::Damaged;
    std::uint32_t worksheetCount = 0;
    // What FreeXL does not give: formula results and BOOLERR constants (XlsCellValues.h).
    std::vector<CellValue> values;
};

// Copies worksheet `index` (from 0, in the order of the BOUNDSHEET records) of the workbook at `path` into the
// empty file `fd` (a file in memory), as a compound file that FreeXL opens: one stream named as the workbook's
// own, holding the globals with that worksheet's BOUNDSHEET record alone, then the worksheet's substream. The
// file is left complete only where the outcome is Copied; a workbook of one worksheet is not copied (Whole).
WorksheetCopy copyWorksheet(const char* path, std::uint32_t index, int fd);

} // namespace platform::xls
