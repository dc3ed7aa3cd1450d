// FreeXL's reading of a workbook, written as records for the program that asked for it. <freexl.h> stays in
// this file and the reader program: the program sees workbooks only through WorkbookReader.
#include "XlsRecordWriting.h"
#include "XlsRecords.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

using namespace xls;

namespace {

// FreeXL's texts are UTF-8, and they go down the pipe as they are: the reader, which also runs FreeXL, is
// the slower of the two processes, so the program turns them into its own texts as it takes them.
class TextConverter {
public:
    std::size_t length(const char* text) const {
        return std::min<std::size_t>(text ? std::strlen(text) : 0, std::numeric_limits<std::int32_t>::max() / 4);
    }
    // The room a record needs for a text of `length` UTF-8 bytes.
    static std::size_t room(std::size_t length) { return 4 + length; }

    // The count of bytes, then the bytes.
    void put(FrameWriter& out, const char* text, std::size_t length) {
        out.put(static_cast<std::uint32_t>(length));
        out.bytes(text, length);
    }
};

void putFailure(FrameWriter& out, Reason reason, unsigned int sheet = 0, unsigned int row = 0,
                unsigned short column = 0) {
    out.beginRecord(1 + 1 + 4 + 4 + 2);
    out.put(Tag::Failure);
    out.put(reason);
    out.put(static_cast<std::uint32_t>(sheet));
    out.put(static_cast<std::uint32_t>(row));
    out.put(static_cast<std::uint16_t>(column));
}

void putCell(FrameWriter& out, TextConverter& converter, unsigned int row, unsigned short column,
             const FreeXL_CellValue& value) {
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
        const std::size_t length = converter.length(value.value.text_value);
        head(TextConverter::room(length));
        out.put(Kind::Text);
        converter.put(out, value.value.text_value, length);
        break;
    }
    default:
        head(0);
        out.put(Kind::Other);
        break;
    }
}

} // namespace

void writeWorkbookRecords(const char* path, FrameWriter& out) {
    TextConverter converter;
    [&] {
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
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
            return putFailure(out, Reason::NoSheets);

        for (unsigned int s = 0; s < sheetCount && s <= std::numeric_limits<unsigned short>::max(); ++s) {
            const auto index = static_cast<unsigned short>(s);
            unsigned int rowCount = 0;
            unsigned short columnCount = 0;
            if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
                freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
                return putFailure(out, Reason::SheetUnreadable, s);
            const char* name = nullptr;
            const bool named = freexl_get_worksheet_name(handle, index, &name) == FREEXL_OK && name;
            const std::size_t nameLength = named ? converter.length(name) : 0;
            out.beginRecord(1 + 2 + TextConverter::room(nameLength));
            out.put(Tag::Sheet);
            out.put(static_cast<std::uint16_t>(columnCount));
            if (named)
                converter.put(out, name, nameLength);
            else
                out.put(kNoName);
            // The dimensions are only the extent the file declares; which cells hold a value is found from
            // the cells themselves. A sheet without columns has no cells, however many rows it declares.
            for (unsigned int r = 0; columnCount > 0 && r < rowCount; ++r) {
                for (unsigned short c = 0; c < columnCount; ++c) {
                    FreeXL_CellValue value{};
                    if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                        return putFailure(out, Reason::CellUnreadable, s, r, c);
                    if (value.type != FREEXL_CELL_NULL)
                        putCell(out, converter, r, c, value);
                }
            }
        }
        out.beginRecord(1);
        out.put(Tag::Done);
    }();
}

} // namespace platform
