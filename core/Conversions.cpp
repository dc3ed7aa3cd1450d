/*
 * Converts between text and numbers without ever reporting an error: the parsers scan by hand for
 * the longest usable prefix and fall back to 0, and formatting uses the C locale, so the decimal
 * sign does not follow the system's settings.
 */
#include "Conversions.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only ASCII digits count, because textToInteger subtracts '0' from the character code;
// QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

int textToInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // One more than the largest int, 2147483648, so that the negative end, -2147483648, can be
    // reached as well.
    constexpr long long limit = std::numeric_limits<int>::max() + 1LL;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Holding the value at the limit on each step keeps the next multiplication by ten far
        // inside long long, however many digits follow.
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
    // The point is consumed only when a digit stands on either side of it: ".5" is read as a
    // number, while "." alone leaves no digits and gives 0.
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++fraction;
        }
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
    // A number too large for a double, such as "1e999", gives 0 and not infinity.
    return ok && std::isfinite(value) ? value : 0.0;
}

QString numberToText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value)) {
        // Negative zero compares equal to 0.0 too, so it comes out as "0" and not "-0".
        if (value == 0.0)
            return QStringLiteral("0");
        return QLocale::c().toString(value, 'f', 0);
    }
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// A window wider than the screen gets a negative left edge: 800 and 1025 give -112.5, cut to -112.
int centredLeft(int screenWidth, int windowWidth) {
    return static_cast<int>(std::trunc((screenWidth - windowWidth) / 2.0));
}
