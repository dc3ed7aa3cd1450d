#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// A cell of a worksheet by row and column, both counted from 1 (A1 is row 1, column 1).
struct CellPosition {
    int row = 0;
    int column = 0;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The largest worksheet an address can name: 1,048,576 rows and columns A to XFD.
inline constexpr int kMaxAddressRow = 1048576;
inline constexpr int kMaxAddressColumn = 16384;

// "C5" -> row 5, column 3. Letters in either case, then the row in decimal without leading zeros;
// nothing else. Empty for anything that is not such an address or lies beyond the limits above.
std::optional<CellPosition> parseCellAddress(QStringView address);

// Writes cell addresses ("B12") into a buffer of its own, so that naming every cell of a sheet allocates
// nothing: the view lasts until the next address is written.
class CellAddressBuffer {
public:
    // The column's letters (列号转字母) followed by the row in decimal.
    QStringView write(QStringView letters, int row);

private:
    // Seven letters name every column an int holds; a sign and ten digits every row.
    static constexpr qsizetype kLetters = 7;
    char16_t chars_[kLetters + 11] = {};
};

// Row 5, column 3 -> "C5".
QString cellAddress(CellPosition cell);

} // namespace platform

// The letters of column `column` (from 1), the one rule for every column's name: 1 "A", 26 "Z", 27 "AA",
// 256 "IV", 702 "ZZ", 703 "AAA", 16384 "XFD". Empty for a column before the first.
QString 列号转字母(int column);
