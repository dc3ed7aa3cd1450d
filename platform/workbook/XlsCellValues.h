#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The values that FreeXL does not give, read from a worksheet's own records: the results stored with formula
// cells (FreeXL skips FORMULA records, so such a cell would read as empty) and the BOOLERR constants (FreeXL
// gives TRUE and every error value as 1, FALSE and #NULL! as 0). Plain C++, for the reader program that links
// no Qt.
namespace platform::xls {

enum class Biff { Five, Eight };

// The little-endian 16-bit number at `at`, as every field of the workbook's records is stored.
inline std::uint16_t u16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// One cell's value: a number, or a text in UTF-8 ("TRUE", "#DIV/0!", a formula's text result).
struct CellValue {
    std::uint16_t row = 0;
    std::uint16_t column = 0;
    bool isNumber = false;
    double number = 0;
    std::string text;
};

// The words of an error value's code, as a spreadsheet shows them; "#N/A" for a code the format does not
// define.
const char* errorText(std::uint8_t code);

// Takes the records of one worksheet substream in their order (the records of embedded substreams, charts,
// left out) and keeps the values they store. A formula's text result lies in the STRING record that follows
// its FORMULA record, after the SHRFMLA, ARRAY or TABLE record that an anchor of a shared, array or table
// formula carries; a long text goes on in CONTINUE records. BIFF8 texts are UTF-16, each part stored with one
// byte or two a character; BIFF5 texts are bytes in the workbook's code page.
class CellValueWalk {
public:
    CellValueWalk(Biff biff, std::uint16_t codePage);
    ~CellValueWalk();
    CellValueWalk(const CellValueWalk&) = delete;
    CellValueWalk& operator=(const CellValueWalk&) = delete;

    void record(std::uint16_t type, const std::uint8_t* body, std::size_t size);

    // The values found, in row and column order, one for each cell: where records repeat a cell, the last one
    // counts. A cell whose value is the empty text is left out, as an empty cell.
    std::vector<CellValue> finish();

private:
    void endText();
    void addText(std::uint16_t row, std::uint16_t column, std::string text);
    std::string fromCodePage(const std::uint8_t* bytes, std::size_t size);

    Biff biff_;
    std::uint16_t codePage_;
    void* converter_ = nullptr; // iconv_t, opened on the first BIFF5 text
    bool converterTried_ = false;
    std::vector<CellValue> values_;

    // A FORMULA record whose text result is still to come.
    bool awaitingText_ = false;
    std::uint16_t textRow_ = 0;
    std::uint16_t textColumn_ = 0;
    // A STRING record whose characters go on in CONTINUE records.
    bool inText_ = false;
    std::size_t charactersLeft_ = 0;
    std::u16string utf16_;
    std::string bytes_;
};

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(const std::u16string& text);

} // namespace platform::xls
