/*
 * Turns a worksheet's formula and boolean or error records into cell values, keeping state between
 * records because a text result arrives after its formula. record() remembers the formula's cell,
 * gathers characters from the STRING record and its continuations, and endText() converts them to
 * UTF-8 and files them under that cell. Numbers and short results are filed at once. Values pile
 * up in arrival order, duplicates included, until finish() sorts them and settles which one each
 * cell keeps. Records must therefore come in file order, with finish() last.
 */
#include "platform/workbook/XlsCellValues.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace platform::xls {

namespace {

constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kSharedFormula = 0x04BC;
constexpr std::uint16_t kArray = 0x0221;
constexpr std::uint16_t kTable = 0x0236;

// U+FFFD in UTF-8: three bytes, the length fromCodePage() copies and reserves room for.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The name iconv knows a Windows code page by; the workbook's default, 1252, where it gives none.
std::string codePageName(std::uint16_t codePage) {
    switch (codePage) {
    case 0:
    case 32769:
        return "CP1252";
    case 367:
        return "ASCII";
    case 1200:
        return "UTF-16LE";
    case 10000:
    case 32768:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    default: {
        char name[16];
        // 1251 gives "CP1251". A name iconv does not know does no harm here: fromCodePage() then
        // falls back to CP1252.
        std::snprintf(name, sizeof name, "CP%u", static_cast<unsigned>(codePage));
        return name;
    }
    }
}

} // namespace

const char* errorText(std::uint8_t code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}

std::string utf8FromUtf16(const std::u16string& text) {
    std::string out;
    // Three bytes a unit is the most that can be needed: a single unit takes up to three, and a
    // surrogate pair takes four for its two units.
    out.reserve(text.size() * 3);
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate counts only with a low one right behind it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80; the extra step of `i` skips the
        // second half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            put(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            out += kReplacement;
        } else {
            put(c);
        }
    }
    return out;
}

CellValueWalk::CellValueWalk(Biff biff, std::uint16_t codePage) : biff_(biff), codePage_(codePage) {}

CellValueWalk::~CellValueWalk() {
    if (converter_)
        iconv_close(static_cast<iconv_t>(converter_));
}

void CellValueWalk::record(std::uint16_t type, const std::uint8_t* body, std::size_t size) {
    if (inText_) {
        if (type == kContinue) {
            // BIFF8: each part says again how its characters are stored; BIFF5: the bytes go on.
            if (biff_ == Biff::Eight) {
                if (size >= 1) {
                    const bool wide = (body[0] & 0x01) != 0;
                    // Only whole characters count: 9 bytes of two-byte text are the flag and 4
                    // characters. The minimum keeps bytes beyond the announced length out of the
                    // text.
                    const std::size_t available = (size - 1) / (wide ? 2 : 1);
                    const std::size_t count = std::min(charactersLeft_, available);
                    for (std::size_t i = 0; i < count; ++i)
                        utf16_ +=
                            wide ? static_cast<char16_t>(u16(body + 1 + 2 * i)) : static_cast<char16_t>(body[1 + i]);
                    charactersLeft_ -= count;
                }
            } else {
                const std::size_t count = std::min(charactersLeft_, size);
                bytes_.append(reinterpret_cast<const char*>(body), count);
                charactersLeft_ -= count;
            }
            if (charactersLeft_ == 0)
                endText();
            return;
        }
        endText(); // what came of the text is all there is
    }

    // A record that cut a text short is itself still handled here.
    switch (type) {
    case kFormula: {
        // A new formula ends the wait of the one before, so a later STRING record cannot land in
        // the older cell.
        awaitingText_ = false;
        // The result takes the 8 bytes from offset 6, so a shorter body would be read past its
        // end.
        if (size < 14)
            return;
        const std::uint16_t row = u16(body);
        const std::uint16_t column = u16(body + 2);
        const std::uint8_t* result = body + 6;
        // Two FF bytes at the top mark a result that is no number. Read as a double they would be
        // a NaN, so no finite number is mistaken for one; byte 0 then tells the kind and byte 2
        // holds the value.
        if (result[6] == 0xFF && result[7] == 0xFF) {
            switch (result[0]) {
            case 0: // a text, in the STRING record to come
                awaitingText_ = true;
                textRow_ = row;
                textColumn_ = column;
                break;
            case 1:
                addText(row, column, result[2] != 0 ? "TRUE" : "FALSE");
                break;
            case 2:
                addText(row, column, errorText(result[2]));
                break;
            case 3:
                addText(row, column, {});
                break;
            default:
                break; // no result the format knows
            }
            return;
        }
        // Put together from the highest byte down, so the host's byte order does not matter: 00 00
        // 00 00 00 00 F0 3F becomes 0x3FF0000000000000, which is 1.0.
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | result[i];
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number)) {
            addText(row, column, "#NUM!");
            return;
        }
        CellValue value;
        value.row = row;
        value.column = column;
        value.isNumber = true;
        value.number = number;
        values_.push_back(std::move(value));
        return;
    }
    case kString: {
        // A STRING record with no formula waiting for it has no cell to go to.
        if (!awaitingText_)
            return;
        utf16_.clear();
        bytes_.clear();
        if (size < 2) {
            awaitingText_ = false;
            return;
        }
        // The announced length is in characters, not bytes. What this record does not hold stays
        // in charactersLeft_ for the CONTINUE records: 300 announced and 200 present leave 100.
        charactersLeft_ = u16(body);
        inText_ = true;
        if (biff_ == Biff::Eight) {
            if (size >= 3) {
                const bool wide = (body[2] & 0x01) != 0;
                const std::size_t available = (size - 3) / (wide ? 2 : 1);
                const std::size_t count = std::min(charactersLeft_, available);
                utf16_.reserve(charactersLeft_);
                for (std::size_t i = 0; i < count; ++i)
                    utf16_ += wide ? static_cast<char16_t>(u16(body + 3 + 2 * i)) : static_cast<char16_t>(body[3 + i]);
                charactersLeft_ -= count;
            }
        } else {
            const std::size_t count = std::min(charactersLeft_, size - 2);
            bytes_.assign(reinterpret_cast<const char*>(body + 2), count);
            charactersLeft_ -= count;
        }
        // A length of zero ends here too. Its empty text is still filed, so that it can override
        // an earlier value of the same cell in finish().
        if (charactersLeft_ == 0)
            endText();
        return;
    }
    case kBoolErr: {
        awaitingText_ = false;
        if (size < 8)
            return;
        const std::uint8_t value = body[6];
        // Byte 7 tells an error from a boolean: value 7 is "#DIV/0!" when it is set and "TRUE"
        // when it is zero.
        addText(u16(body), u16(body + 2), body[7] != 0 ? errorText(value) : value != 0 ? "TRUE" : "FALSE");
        return;
    }
    case kSharedFormula:
    case kArray:
    case kTable:
        return; // an anchor's formula: its STRING record comes after it
    default:
        awaitingText_ = false; // the FORMULA record's text never came
        return;
    }
}

// Also called for a text that was cut short, which is then kept as far as it came. Both flags are
// down afterwards, so one formula takes at most one text.
void CellValueWalk::endText() {
    inText_ = false;
    if (!awaitingText_)
        return;
    awaitingText_ = false;
    addText(textRow_, textColumn_,
            biff_ == Biff::Eight ? utf8FromUtf16(utf16_)
                                 : fromCodePage(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()));
    utf16_.clear();
    bytes_.clear();
}

void CellValueWalk::addText(std::uint16_t row, std::uint16_t column, std::string text) {
    CellValue value;
    value.row = row;
    value.column = column;
    value.text = std::move(text);
    values_.push_back(std::move(value));
}

std::string CellValueWalk::fromCodePage(const std::uint8_t* bytes, std::size_t size) {
    // Opening is tried once for the whole walk, even if it fails. With no converter at all, the
    // bytes are passed on unchanged.
    if (!converterTried_) {
        converterTried_ = true;
        iconv_t cd = iconv_open("UTF-8", codePageName(codePage_).c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
            cd = iconv_open("UTF-8", "CP1252");
        if (cd != reinterpret_cast<iconv_t>(-1))
            converter_ = cd;
    }
    if (!converter_)
        return std::string(reinterpret_cast<const char*>(bytes), size);
    iconv_t cd = static_cast<iconv_t>(converter_);
    // The converter is shared by all texts, so it is put back to its initial state; otherwise a
    // text that broke off could affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(size * 4 + 16, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = size;
    char* to = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        // iconv moves the pointers and counts on as it converts, so after a failure `in` stands at
        // the byte it could not take and what came before is already in `out`. Stepping over one
        // byte each time makes the loop end.
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1))
            break;
        // A byte the code page does not know, or a character cut off at the end: a replacement character for
        // it, and on with the next byte.
        if (errno == E2BIG || outLeft < 3)
            break;
        std::memcpy(to, kReplacement, 3);
        to += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    // Cuts off the unused room: 3 ASCII bytes get a buffer of 28, leave 25 and end as 3.
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<CellValue> CellValueWalk::finish() {
    if (inText_)
        endText();
    awaitingText_ = false;
    // The sort must be stable: values of the same cell stay in arrival order, so the last of each
    // run is the latest.
    std::stable_sort(values_.begin(), values_.end(), [](const CellValue& a, const CellValue& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<CellValue> cells;
    cells.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const bool lastOfItsCell = i + 1 == values_.size() || values_[i + 1].row != values_[i].row ||
                                   values_[i + 1].column != values_[i].column;
        // Emptiness is tested only on the latest value, so a 5 followed by an empty text leaves no
        // cell rather than the 5. Numbers carry no text and need the isNumber test to be kept.
        if (lastOfItsCell && (values_[i].isNumber || !values_[i].text.empty()))
            cells.push_back(std::move(values_[i]));
    }
    values_.clear();
    return cells;
}

} // namespace platform::xls
