#pragma once

#include "XlsCellValues.h"

#include <cstdint>
#include <string>
#include <vector>

// One worksheet of an .xls workbook taken out of its compound file with libgsf, for FreeXL to read alone:
// FreeXL reads every worksheet of the file it opens, so one that it cannot read would fail them all, and a
// large one would cost its time and memory to no purpose. The walk reads the workbook stream's globals (up to
// their EOF) and the worksheet's own substream, which its BOUNDSHEET record locates, and nothing else.
namespace platform::xls {

struct WorksheetCopy {
    enum class Outcome {
        Copied,
        // No compound file at all: an older single-sheet file (BIFF2 to BIFF4), or no workbook, which FreeXL
        // may still tell apart.
        NotCompoundFile,
        Damaged,
        // The workbook stream is encrypted (FILEPASS): nothing but its record headers can be read.
        Encrypted,
        // No such worksheet, or no worksheet substream where its BOUNDSHEET record points.
        WorksheetUnreadable,
    };
    Outcome outcome = Outcome::Damaged;
    std::uint32_t worksheetCount = 0;
    // "Workbook" (BIFF8) or "Book" (BIFF5), as the file names it.
    std::string streamName;
    // The globals with the worksheet's BOUNDSHEET record alone, pointing at the worksheet's substream right
    // after them.
    std::vector<std::uint8_t> stream;
    // What FreeXL does not give: formula results and BOOLERR constants (XlsCellValues.h).
    std::vector<CellValue> values;
};

// Worksheet `index` (from 0, in the order of the BOUNDSHEET records) of the workbook at `path`.
WorksheetCopy copyWorksheet(const char* path, std::uint32_t index);

// Writes a compound file with the one stream `name` holding `stream` to `fd`: the form FreeXL opens. The
// stream is padded to 4096 bytes, so it never lies in the mini stream. False when it cannot be written.
bool writeCompoundFile(int fd, const std::string& name, const std::vector<std::uint8_t>& stream);

} // namespace platform::xls
