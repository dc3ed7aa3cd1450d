#pragma once

#include "Worksheet.h"

#include <QString>

#include <chrono>
#include <memory>

namespace platform {

// What a reader made of one worksheet of a workbook file: the worksheet and how many the workbook holds, or
// the reason it could not be read, naming the file and, where one cell is at fault, the cell.
struct WorkbookReadResult {
    std::shared_ptr<const Worksheet> worksheet;
    int worksheetCount = 0;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Reads one worksheet of a workbook file into memory at once, so that nothing later waits on the file for
// it; the other worksheets are not read.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    // Worksheet `worksheet`, counted from 1.
    [[nodiscard]] virtual WorkbookReadResult read(const QString& path, int worksheet) const = 0;
};

// The reader of .xls workbooks (BIFF5 and BIFF8), over FreeXL, in the reader program contest-draw-xls-reader.
// A cell's text: a text as it stands; a number without decimals when it is whole ("30"), otherwise with at most
// 15 significant digits ("2.5", "0.3" for the sum 0.1 + 0.2); a date or time as "2024-05-01",
// "2024-05-01 08:30:00" or "08:30:00"; a boolean as "TRUE" or "FALSE"; an error value as its words ("#NULL!",
// "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"). A formula cell gives the value stored with it,
// the result of the spreadsheet program's last calculation, in the same forms (a date result as its number).
// An .xlsx workbook is refused with the way to save it as .xls. A reader program that has not finished 30 s
// after its start is ended and the file refused.
std::shared_ptr<const WorkbookReader> xlsWorkbookReader();
// The same with another reader program and deadline (a test's stand-in).
std::shared_ptr<const WorkbookReader> xlsWorkbookReader(const QString& program, std::chrono::milliseconds deadline);

// The opening of every error text of a workbook that cannot be read.
QString unreadableWorkbookText(const QString& path);

} // namespace platform
