// The conversions that read font sizes, scores and the countdown, and the centring of the windows.
#include "core/Conversions.h"

#include <QTest>

#include <limits>

// Checks conversions between text and numbers, and the sum that centres a window, by tables. Each
// slot whose name ends in _data fills the rows, and Qt Test then runs the slot of the same name
// once per row, which fetches the columns by name and compares a result. Two readers of whole
// numbers are held apart here: one takes what it can from the front of a text and falls back to 0,
// the other reads the whole text or reports a failure code. The rows share no state, so their
// order does not matter.
class ConversionsTest : public QObject {
    Q_OBJECT

private slots:
    void textToInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addRow("digits") << "26" << 26;
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("letters") << "abc" << 0;
        QTest::addRow("trailing letters") << "12abc" << 12;
        QTest::addRow("leading blanks") << "   30" << 30;
        QTest::addRow("sign") << "-15" << -15;
        QTest::addRow("plus") << "+7" << 7;
        // The fraction is cut off, not rounded, so 2.9 gives 2 and not 3.
        QTest::addRow("fraction") << "2.9" << 2;
        QTest::addRow("blank inside sign") << "- 5" << 0;
        // A number too large for an int stops at the limit instead of wrapping round to some
        // unrelated value.
        QTest::addRow("overflow held") << "99999999999" << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int: the plain literal with
        // a minus would have a wider type, and the row's value must match the int column.
        QTest::addRow("underflow held") << "-99999999999" << -2147483647 - 1;
    }
    void textToInteger() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // The leading :: reaches the free function; without it the name would mean this slot,
        // which takes no argument and returns nothing.
        QCOMPARE(::textToInteger(text), value);
    }

    // What an operator types into a number box, read whole or refused with the reason, in a range of 1 to
    // 200 and in the whole 32-bit range.
    void typedWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("fault"); // a platform::FailureCode, None for a number read
        QTest::addColumn<int>("value");
        constexpr int low = std::numeric_limits<int>::min();
        constexpr int high = std::numeric_limits<int>::max();
        using platform::FailureCode;
        // The codes are cast once here because the value streamed into a row must have exactly the
        // column's type, int.
        const auto none = static_cast<int>(FailureCode::None);
        const auto empty = static_cast<int>(FailureCode::NumberMissing);
        const auto lineBreak = static_cast<int>(FailureCode::NumberHasLineBreak);
        const auto notWhole = static_cast<int>(FailureCode::NotAWholeNumber);
        const auto outOfRange = static_cast<int>(FailureCode::NumberOutOfRange);
        QTest::addRow("digits") << "26" << 1 << 200 << none << 26;
        QTest::addRow("full-width digits") << "１００" << low << high << none << 100;
        QTest::addRow("full-width and ASCII mixed") << "1０" << 1 << 200 << none << 10;
        QTest::addRow("blanks and tabs around") << " \t30 \t" << 1 << 200 << none << 30;
        QTest::addRow("ideographic spaces around") << "\u300030\u3000" << 1 << 200 << none << 30;
        QTest::addRow("plus") << "+7" << 1 << 200 << none << 7;
        QTest::addRow("full-width plus") << "＋7" << 1 << 200 << none << 7;
        QTest::addRow("minus") << "-15" << low << high << none << -15;
        QTest::addRow("full-width minus") << "－１５" << low << high << none << -15;
        QTest::addRow("leading zeros") << "0030" << 1 << 200 << none << 30;
        // Forty zeros and a 5 make 41 characters but the value 5, so the length of the text alone
        // must not decide that a number is out of range.
        QTest::addRow("many leading zeros")
            << QString(40, QLatin1Char('0')) + QStringLiteral("5") << 1 << 200 << none << 5;
        QTest::addRow("minimum") << "1" << 1 << 200 << none << 1;
        QTest::addRow("maximum") << "200" << 1 << 200 << none << 200;
        QTest::addRow("highest integer") << "2147483647" << low << high << none << high;
        QTest::addRow("lowest integer") << "-2147483648" << low << high << none << low;
        QTest::addRow("minus zero") << "-0" << low << high << none << 0;

        QTest::addRow("empty") << "" << low << high << empty << 0;
        QTest::addRow("only blanks") << " \u3000\t" << low << high << empty << 0;
        // Blanks at the ends are dropped but a line break is not: trimmed like a blank, this text
        // would pass as 30.
        QTest::addRow("line feed at the end") << "30\n" << 1 << 200 << lineBreak << 0;
        QTest::addRow("CR LF inside") << "3\r\n0" << 1 << 200 << lineBreak << 0;
        // The line break is reported ahead of the missing number, though nothing else was typed.
        QTest::addRow("only a line break") << "\n" << 1 << 200 << lineBreak << 0;
        QTest::addRow("letters") << "abc" << low << high << notWhole << 0;
        QTest::addRow("letters after digits") << "12abc" << low << high << notWhole << 0;
        QTest::addRow("unit after digits") << "30号" << 1 << 200 << notWhole << 0;
        QTest::addRow("fraction") << "1.9" << low << high << notWhole << 0;
        // Refused for its form although its value is whole; the reader takes no decimal point.
        QTest::addRow("whole written with a point") << "2.0" << low << high << notWhole << 0;
        QTest::addRow("exponent") << "1e2" << low << high << notWhole << 0;
        QTest::addRow("blank inside") << "1 0" << low << high << notWhole << 0;
        QTest::addRow("blank after the sign") << "- 5" << low << high << notWhole << 0;
        QTest::addRow("sign alone") << "-" << low << high << notWhole << 0;
        QTest::addRow("two signs") << "+-5" << low << high << notWhole << 0;
        // Unicode counts this character as a decimal digit, so a general digit test would let it
        // in; only ASCII and full-width digits are accepted.
        QTest::addRow("other digits") << "\u0663" << low << high << notWhole << 0; // Arabic-Indic three
        QTest::addRow("thousands separator") << "1,000" << low << high << notWhole << 0;
        QTest::addRow("below the range") << "0" << 1 << 200 << outOfRange << 0;
        QTest::addRow("above the range") << "201" << 1 << 200 << outOfRange << 0;
        // A well-formed number that is merely too small: the fault is the range, not the form.
        QTest::addRow("negative size") << "-5" << 1 << 200 << outOfRange << 0;
        QTest::addRow("above any integer") << "99999999999" << low << high << outOfRange << 0;
        QTest::addRow("one above the highest") << "2147483648" << low << high << outOfRange << 0;
        QTest::addRow("one below the lowest") << "-2147483649" << low << high << outOfRange << 0;
        // Too long even for a 64-bit integer, and still to be reported as out of range, so a
        // failed conversion to a wider type must not come out as a malformed number.
        QTest::addRow("a hundred digits") << QString(100, QLatin1Char('9')) << low << high << outOfRange << 0;
    }
    void typedWholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, fault);
        QFETCH(int, value);
        const platform::Result<int> read = readTypedWholeNumber(text, minimum, maximum);
        // The failure is asked for on success too, and its code is None then.
        QCOMPARE(static_cast<int>(read.failure().code), fault);
        // Only a number that was read has a value to compare; the 0 in the refused rows just fills
        // the column.
        if (read)
            QCOMPARE(*read, value);
    }

    void countdownTick_data() {
        // One tick of the countdown: the display's text to a number, minus one, back to text.
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("next");
        QTest::addRow("whole") << "30"
                               << "29";
        // The number does not remember how it was written, so 5.0 minus one comes back as 4 and
        // not 4.0.
        QTest::addRow("written with decimals") << "5.0"
                                               << "4";
        QTest::addRow("half") << "2.5"
                              << "1.5";
        // Nothing stops at zero here: 0.5 minus one goes on to -0.5.
        QTest::addRow("below one") << "0.5"
                                   << "-0.5";
        QTest::addRow("two zeros") << "00"
                                   << "-1";
        QTest::addRow("negative") << "-3"
                                  << "-4";
        QTest::addRow("one") << "1"
                             << "0";
        QTest::addRow("empty") << ""
                               << "-1";
        // A text without a number counts as 0, so the tick gives -1, the same as for an empty
        // display.
        QTest::addRow("no number") << "abc"
                                   << "-1";
        QTest::addRow("trailing text") << "12秒"
                                       << "11";
        // Binary fractions cannot hold 0.1 exactly, so the way back to text must give -0.9 without
        // a tail of stray digits.
        QTest::addRow("tenth") << "0.1"
                               << "-0.9";
        QTest::addRow("exponent") << "1e2"
                                  << "99";
        // An exponent mark with no digits after it is left out: 3 is read, and 2 comes back.
        QTest::addRow("dangling exponent") << "3e"
                                           << "2";
        QTest::addRow("point only") << "."
                                    << "-1";
    }
    void countdownTick() {
        QFETCH(QString, display);
        QFETCH(QString, next);
        // The subtraction is the test's own; what is under test is the reading before it and the
        // writing after it.
        QCOMPARE(numberToText(textToNumber(display) - 1), next);
    }

    void centredLeft_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("left");
        QTest::addRow("1024") << 1024 << 0;
        QTest::addRow("1280") << 1280 << 128;
        // Half of 1023 - 1024 is -0.5, which becomes 0; rounding down would give -1.
        QTest::addRow("1023 truncates toward zero") << 1023 << 0;
        QTest::addRow("1025") << 1025 << 0;
        // A screen narrower than the window gives a negative left edge, (800 - 1024) / 2 = -112,
        // and it is not held at 0.
        QTest::addRow("800") << 800 << -112;
    }
    void centredLeft() {
        QFETCH(int, screen);
        QFETCH(int, left);
        // The window is 1024 wide in each row, so 1280 leaves 256 over, half of it on the left:
        // 128.
        QCOMPARE(::centredLeft(screen, 1024), left);
    }
};

// Runs without a GUI application object, which is enough because the centring is tested as plain
// arithmetic.
QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
