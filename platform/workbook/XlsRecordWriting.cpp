// The reading of one worksheet, written as records for the program that asked for it: FreeXL reads a copy
// of the workbook that holds that worksheet alone (XlsWorksheetCopy.h), and the values FreeXL does not give
// come from the worksheet's own records. <freexl.h> stays in this file and the reader program: the program
// sees workbooks only through WorkbookReader.
#include "platform/workbook/XlsRecordWriting.h"
#include "platform/workbook/XlsRecords.h"
#include "platform/workbook/XlsWorksheetCopy.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform {

using namespace xls;

namespace {

// FreeXL's texts are UTF-8, and they go down the pipe as they are: the reader, which also runs FreeXL, is
// the slower of the two processes, so the program turns them into its own texts as it takes them. A text
// is its count of bytes, then the bytes.

// The bytes of a text that go down the pipe: all of them, up to a length the program's texts can hold.
std::size_t textLength(const char* text) {
    return std::min<std::size_t>(text ? std::strlen(text) : 0, std::numeric_limits<std::int32_t>::max() / 4);
}

// The room a record needs for a text of `length` UTF-8 bytes.
constexpr std::size_t textRoom(std::size_t length) {
    return 4 + length;
}

void putText(FrameWriter& out, const char* text, std::size_t length) {
    out.put(static_cast<std::uint32_t>(length));
    out.bytes(text, length);
}

void putFailure(FrameWriter& out, Reason reason, unsigned int sheet = 0, unsigned int row = 0,
                unsigned short column = 0) {
    out.beginRecord(1 + 1 + 4 + 4 + 2);
    out.put(Tag::Failure);
    out.put(reason);
    out.put(static_cast<std::uint32_t>(sheet));
    out.put(static_cast<std::uint32_t>(row));
    out.put(static_cast<std::uint16_t>(column));
}

void putCell(FrameWriter& out, unsigned int row, unsigned short column, const FreeXL_CellValue& value) {
    constexpr std::size_t kHead = 1 + 4 + 2 + 1;
    auto head = [&](std::size_t payload) {
        out.beginRecord(kHead + payload);
        out.put(Tag::Cell);
        out.put(static_cast<std::uint32_t>(row));
        out.put(static_cast<std::uint16_t>(column));
    };
    switch (value.type) {
    case FREEXL_CELL_INT:
        head(4);
        out.put(Kind::Integer);
        out.put(static_cast<std::int32_t>(value.value.int_value));
        break;
    case FREEXL_CELL_DOUBLE:
        head(8);
        out.put(Kind::Double);
        out.put(value.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const std::size_t length = textLength(value.value.text_value);
        head(textRoom(length));
        out.put(Kind::Text);
        putText(out, value.value.text_value, length);
        break;
    }
    default:
        head(0);
        out.put(Kind::Other);
        break;
    }
}

// A value of the worksheet's own records (formula results, BOOLERR constants) in place of FreeXL's.
void putValue(FrameWriter& out, const xls::CellValue& value) {
    constexpr std::size_t kHead = 1 + 4 + 2 + 1;
    if (value.isNumber) {
        out.beginRecord(kHead + 8);
        out.put(Tag::Cell);
        out.put(static_cast<std::uint32_t>(value.row));
        out.put(static_cast<std::uint16_t>(value.column));
        out.put(Kind::Double);
        out.put(value.number);
        return;
    }
    const std::size_t length = textLength(value.text.c_str());
    out.beginRecord(kHead + textRoom(length));
    out.put(Tag::Cell);
    out.put(static_cast<std::uint32_t>(value.row));
    out.put(static_cast<std::uint16_t>(value.column));
    out.put(Kind::Text);
    putText(out, value.text.c_str(), length);
}

// Worksheet `select` of the file FreeXL opens at `path`, merged with `values`; failures name worksheet
// `reported` (from 0) and, where `worksheets` is 0, FreeXL's count of worksheets is the workbook's.
void readWithFreeXl(const char* path, unsigned int select, unsigned int reported, std::uint32_t worksheets,
                    const std::vector<xls::CellValue>& values, FrameWriter& out) {
    // Never closed: the reader ends right after, and FreeXL's freeing of every cell would only cost time.
    const void* handle = nullptr;
    const int opened = freexl_open(path, &handle);
    // A damaged file can open "successfully" without a handle.
    if (opened != FREEXL_OK || !handle)
        return putFailure(out, Reason::Unopened);
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return putFailure(out, Reason::Password);
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        return putFailure(out, Reason::NoSheets);
    if (select >= sheetCount || select > std::numeric_limits<unsigned short>::max())
        return putFailure(out, Reason::SheetUnreadable, reported);

    const auto index = static_cast<unsigned short>(select);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        return putFailure(out, Reason::SheetUnreadable, reported);
    std::size_t columns = columnCount;
    for (const xls::CellValue& value : values)
        columns = std::max<std::size_t>(columns, std::size_t{value.column} + 1);
    const char* name = nullptr;
    const bool named = freexl_get_worksheet_name(handle, index, &name) == FREEXL_OK && name;
    const std::size_t nameLength = named ? textLength(name) : 0;
    out.beginRecord(1 + 2 + 4 + textRoom(nameLength));
    out.put(Tag::Sheet);
    out.put(static_cast<std::uint16_t>(std::min<std::size_t>(columns, std::numeric_limits<std::uint16_t>::max())));
    out.put(static_cast<std::uint32_t>(worksheets != 0 ? worksheets : sheetCount));
    if (named)
        putText(out, name, nameLength);
    else
        out.put(kNoName);

    // The dimensions are only the extent the file declares; which cells hold a value is found from the cells
    // themselves. A sheet without columns has no cells, however many rows it declares. The cells go in row
    // and column order, FreeXL's and the worksheet's own values merged; where both have a cell, the own value
    // counts (FreeXL has turned a BOOLERR constant into 0 or 1).
    auto value = values.begin();
    for (unsigned int r = 0; columnCount > 0 && r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            while (value != values.end() && (value->row < r || (value->row == r && value->column < c)))
                putValue(out, *value++);
            if (value != values.end() && value->row == r && value->column == c) {
                putValue(out, *value++);
                continue;
            }
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return putFailure(out, Reason::CellUnreadable, reported, r, c);
            if (cell.type != FREEXL_CELL_NULL)
                putCell(out, r, c, cell);
        }
    }
    for (; value != values.end(); ++value)
        putValue(out, *value);
    out.beginRecord(1);
    out.put(Tag::Done);
}

// A file in memory that FreeXL, which opens files by name only, opens through /proc; closed, and so gone,
// with this object.
class MemoryFile {
public:
    MemoryFile() {
        fd_ = ::memfd_create("contest-draw-worksheet", MFD_CLOEXEC);
        if (fd_ < 0)
            fd_ = ::open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
};

} // namespace

void writeWorksheetRecords(const char* path, unsigned int worksheet, FrameWriter& out) {
    const unsigned int index = worksheet > 0 ? worksheet - 1 : 0;
    MemoryFile file;
    if (file.fd() < 0)
        return putFailure(out, Reason::NoWorkingCopy, index);
    const xls::WorksheetCopy copy = xls::copyWorksheet(path, index, file.fd());
    switch (copy.outcome) {
    case xls::WorksheetCopy::Outcome::Damaged:
        return putFailure(out, Reason::Unopened);
    case xls::WorksheetCopy::Outcome::Encrypted:
        return putFailure(out, Reason::Password);
    case xls::WorksheetCopy::Outcome::WorksheetUnreadable:
        return putFailure(out, Reason::SheetUnreadable, index);
    case xls::WorksheetCopy::Outcome::NoWorkingCopy:
        return putFailure(out, Reason::NoWorkingCopy, index);
    case xls::WorksheetCopy::Outcome::NotCompoundFile:
        // FreeXL reads the older single-stream files itself, or tells that it cannot.
        return readWithFreeXl(path, index, index, 0, {}, out);
    case xls::WorksheetCopy::Outcome::Whole:
        return readWithFreeXl(path, index, index, copy.worksheetCount, copy.values, out);
    case xls::WorksheetCopy::Outcome::Copied:
        break;
    }
    readWithFreeXl(file.path().c_str(), 0, index, copy.worksheetCount, copy.values, out);
}

} // namespace platform
