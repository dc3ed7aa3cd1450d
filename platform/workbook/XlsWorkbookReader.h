#pragma once

#include "platform/workbook/WorkbookReader.h"

#include <QString>

#include <chrono>
#include <memory>

namespace platform {

// How long the reader program may take over one worksheet before it is ended and the file refused.
inline constexpr std::chrono::seconds kXlsReaderDeadline{30};

// The reader of .xls workbooks (BIFF5 and BIFF8), over FreeXL, in the reader program contest-draw-xls-reader
// that lies beside this program.
// A cell's text: a text as it stands; a number without decimals when it is whole ("30"), otherwise with at most
// 15 significant digits ("2.5", "0.3" for the sum 0.1 + 0.2); a date or time as "2024-05-01",
// "2024-05-01 08:30:00" or "08:30:00"; a boolean as "TRUE" or "FALSE"; an error value as its words ("#NULL!",
// "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"). A formula cell gives the value stored with it,
// the result of the spreadsheet program's last calculation, in the same forms (a date result as its number).
// An .xlsx workbook is refused with the way to save it as .xls. A reader program that has not finished by its
// deadline (kXlsReaderDeadline) is ended and the file refused.
std::shared_ptr<const WorkbookReader> xlsWorkbookReader();
// The same with another reader program and deadline.
std::shared_ptr<const WorkbookReader> xlsWorkbookReader(const QString& program, std::chrono::milliseconds deadline);

} // namespace platform
