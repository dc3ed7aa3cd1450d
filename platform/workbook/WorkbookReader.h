#pragma once

#include "Worksheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// What a reader made of a workbook file: every worksheet in the workbook's order, or the reason it could
// not be read, naming the file and, where one cell is at fault, the cell.
struct WorkbookReadResult {
    std::vector<std::shared_ptr<const Worksheet>> worksheets;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Reads a whole workbook file into memory at once, so that nothing later waits on the file.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    [[nodiscard]] virtual WorkbookReadResult read(const QString& path) const = 0;
};

// The reader of .xls workbooks (BIFF5 and BIFF8), over FreeXL. A cell's text: a text as it stands; a
// number without decimals when it is whole ("30"), otherwise in its shortest form ("2.5"); a date or time
// as "2024-05-01", "2024-05-01 08:30:00" or "08:30:00". FreeXL hands TRUE and FALSE over as 1 and 0 and a
// cell that holds a formula as an empty cell (it does not keep the computed value).
std::shared_ptr<const WorkbookReader> xlsWorkbookReader();

// The opening of every error text of a workbook that cannot be read.
QString unreadableWorkbookText(const QString& path);

} // namespace platform
