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

// Row 5, column 3 -> "C5".
QString cellAddress(CellPosition cell);

} // namespace platform
