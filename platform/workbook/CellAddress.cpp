/*
 * Converts between cell addresses and row and column numbers. Column letters count in base 26 with
 * digits 1 to 26 and no zero, which both directions have to share for an address to survive the
 * round trip.
 */
#include "platform/workbook/CellAddress.h"

#include <algorithm>

namespace platform {

std::optional<CellPosition> parseCellAddress(QStringView address) {
    qsizetype i = 0;
    int column = 0;
    // Four letters are enough to refuse a column: the smallest such name, "AAAA", is 18279,
    // already past the limit, and the sum cannot overflow.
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
        // Checked after every digit, so the next multiplication stays far inside an int.
        if (row > kMaxAddressRow)
            return std::nullopt;
    }
    return CellPosition{row, column};
}

QStringView CellAddressBuffer::write(QStringView letters, int row) {
    qsizetype length = std::min(letters.size(), kLetters);
    std::copy_n(letters.utf16(), length, chars_);
    if (row < 0)
        chars_[length++] = u'-';
    // The digits from the last; the magnitude as unsigned, so that the smallest int has one too.
    char16_t digits[10];
    // Counting from zero makes the loop run once for row 0, which gives "0".
    int count = 0;
    for (unsigned rest = row < 0 ? 0u - static_cast<unsigned>(row) : static_cast<unsigned>(row); rest > 0 || count == 0;
         rest /= 10)
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
    while (count > 0)
        chars_[length++] = digits[--count];
    return QStringView(chars_, length);
}

QString cellAddress(CellPosition cell) {
    CellAddressBuffer buffer;
    // The view points into the local buffer, so it is copied before returning.
    return buffer.write(列号转字母(cell.column), cell.row).toString();
}

} // namespace platform

QString 列号转字母(int column) {
    QString letters;
    // Subtracting 1 first makes up for the missing zero: 28 gives "B", then 27 / 26 = 1 gives "A",
    // so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}
