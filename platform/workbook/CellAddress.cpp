/*
 * Converts between addresses and positions, treating the column letters as a base-26 number whose
 * digits run from 1 to 26, without a zero.
 */
#include "CellAddress.h"

namespace platform {

std::optional<CellPosition> parseCellAddress(QStringView address) {
    qsizetype i = 0;
    int column = 0;
    // Four letters are enough to reject a longer column: the smallest, AAAA, is 18279 and already
    // too large.
    for (; i < address.size() && i < 4; ++i) {
        const char16_t c = address[i].unicode();
        int letter = 0;
        if (c >= u'A' && c <= u'Z')
            letter = c - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            letter = c - u'a' + 1;
        else
            break;
        column = column * 26 + letter;
    }
    if (i == 0 || column > kMaxAddressColumn || i == address.size() || address[i] == u'0')
        return std::nullopt;
    int row = 0;
    for (; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
        if (row > kMaxAddressRow)
            return std::nullopt;
    }
    return CellPosition{row, column};
}

QString cellAddress(CellPosition cell) {
    QString letters;
    // Subtracting 1 first gives Z the remainder 25, not 0. Column 28 gives B, then 27 / 26 = 1
    // gives A: "AB".
    for (int n = cell.column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(cell.row);
}

} // namespace platform
