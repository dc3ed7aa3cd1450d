#pragma once

#include "platform/failure/Result.h"

#include <QString>

// Text to integer: leading blanks skipped, an optional sign, then the leading decimal digits. A text
// without leading digits gives 0 ("" and "abc" give 0, "12abc" gives 12); values beyond the 32-bit range
// are held at its ends.
int textToInteger(const QString& text);

// A whole number as an operator types it into a box: blanks around it (blank, tab and the ideographic space
// U+3000) are ignored, and the full-width digits and signs that a Chinese input method types (U+FF10 to
// U+FF19, U+FF0B, U+FF0D) read as the ASCII ones. Anything else, or a number outside minimum to maximum, is
// a failure (NumberMissing, NumberHasLineBreak, NotAWholeNumber, NumberOutOfRange); no part of the text is
// read as a number on its own.
platform::Result<int> readTypedWholeNumber(const QString& text, int minimum, int maximum);

// Text to number: the longest leading number of the text (leading blanks skipped, an optional sign,
// digits with an optional decimal point and exponent). A text without one gives 0.
double textToNumber(const QString& text);

// A number as text: a whole number without a decimal point ("4", "-1"), any other in its shortest exact
// form ("1.5", "-0.5").
QString numberToText(double value);

// (screen width - window width) / 2, computed in floating point and truncated toward zero.
int centredLeft(int screenWidth, int windowWidth);
