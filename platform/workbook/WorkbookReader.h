#pragma once

#include "platform/failure/Result.h"
#include "platform/workbook/Worksheet.h"

#include <QString>

#include <memory>

namespace platform {

// What a reader made of one worksheet of a workbook file: the worksheet, and how many the workbook holds.
struct WorksheetRead {
    std::shared_ptr<const Worksheet> worksheet;
    int worksheetCount = 0;
};

// Reads one worksheet of a workbook file into memory at once, so that nothing later waits on the file for
// it; the other worksheets are not read.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    // Worksheet `worksheet`, counted from 1; or why it could not be read (where one cell is at fault, with
    // the cell).
    [[nodiscard]] virtual Result<WorksheetRead> read(const QString& path, int worksheet) const = 0;
};

} // namespace platform
