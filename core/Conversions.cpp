/*
 * Turns text into numbers and numbers into text, with the same result whatever the system's
 * locale. Operator input goes through a strict reader that takes the whole text or returns a
 * failure code. The other two readers are lenient: they walk an index over the longest leading
 * number, ignore what follows, and give 0 when there is none. The functions share only the small
 * character tests and keep no state.
 */
#include "core/Conversions.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digit a typed character stands for, ASCII or full-width; -1 for any other character.
int typedDigit(QChar c) {
    if (isDigit(c))
        return c.unicode() - '0';
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
        return c.unicode() - 0xFF10;
    return -1;
}

bool isTypedBlank(QChar c) {
    return isBlank(c) || c.unicode() == 0x3000;
}

} // namespace

// The checks run in a fixed order, and the first that fails decides the code. Line breaks are
// looked for before trimming, so "5" followed by a newline is NumberHasLineBreak.
platform::Result<int> readTypedWholeNumber(const QString& text, int minimum, int maximum) {
    using platform::FailureCode;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return FailureCode::NumberHasLineBreak;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTypedBlank(text[begin]))
        ++begin;
    while (end > begin && isTypedBlank(text[end - 1]))
        --end;
    if (begin == end)
        return FailureCode::NumberMissing;

    bool negative = false;
    if (const char16_t sign = text[begin].unicode(); sign == u'+' || sign == u'-' || sign == 0xFF0B || sign == 0xFF0D) {
        negative = sign == u'-' || sign == 0xFF0D;
        ++begin;
    }
    // A sign with nothing after it, such as "-", is NotAWholeNumber, while a blank text has
    // already left as NumberMissing.
    if (begin == end)
        return FailureCode::NotAWholeNumber;
    // Held just beyond the 32-bit range once it gets there, so a long run of digits cannot overflow.
    constexpr long long beyond = std::numeric_limits<int>::max() + 2LL;
    long long magnitude = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const int digit = typedDigit(text[i]);
        if (digit < 0)
            return FailureCode::NotAWholeNumber;
        // The cap is 2147483649, so "99999999999" stops there and its negative at -2147483649.
        // Both lie outside int, so the range test below refuses them for every minimum and
        // maximum.
        magnitude = std::min(magnitude * 10 + digit, beyond);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < minimum || value > maximum)
        return FailureCode::NumberOutOfRange;
    return static_cast<int>(value);
}

int textToInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // 2147483648 is the magnitude of the lowest int, so "-2147483648" comes out exact, while the
    // same digits without the sign are lowered to 2147483647 at the end.
    constexpr long long limit = std::numeric_limits<int>::max() + 1LL;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

double textToNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++fraction;
        }
        // A point counts only with a digit on at least one side; a lone "." leaves the digit count
        // at 0 and the result is 0.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it ("3e" is 3, "3e2" is 300).
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(start, i - start), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString numberToText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value)) {
        // Negative zero also equals 0.0, so it is written "0" and not "-0".
        if (value == 0.0)
            return QStringLiteral("0");
        return QLocale::c().toString(value, 'f', 0);
    }
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// A window wider than the screen gets a negative left edge: 1024 and 1367 give -171.5, cut to
// -171.
int centredLeft(int screenWidth, int windowWidth) {
    return static_cast<int>(std::trunc((screenWidth - windowWidth) / 2.0));
}
