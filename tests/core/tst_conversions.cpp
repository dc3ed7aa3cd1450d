// The conversions that read font sizes, scores and the countdown, and the centring of the windows.
#include "Conversions.h"

#include <QTest>

// The tests call the free conversion functions on tables of text and numbers. They need no window,
// so the program runs without a graphical application. Several slots carry the name of the
// function they test, which is why those calls start with two colons: inside the class the plain
// name would find the slot, which takes no arguments.
class ConversionsTest : public QObject {
    Q_OBJECT

private slots:
    // Reading skips leading blanks, takes a sign only if a digit follows at once, and stops at the
    // first other character. Text without a leading number gives 0.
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
        QTest::addRow("fraction") << "2.9" << 2;
        QTest::addRow("blank inside sign") << "- 5" << 0;
        QTest::addRow("overflow held") << "99999999999" << 2147483647;
        // 2147483648 does not fit an int, so the smallest int is written as a subtraction to keep
        // the column's type.
        QTest::addRow("underflow held") << "-99999999999" << -2147483647 - 1;
    }
    void textToInteger() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(::textToInteger(text), value);
    }

    void countdownTick_data() {
        // One tick of the countdown: the display's text to a number, minus one, back to text.
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("next");
        QTest::addRow("whole") << "30"
                               << "29";
        QTest::addRow("written with decimals") << "5.0"
                                               << "4";
        QTest::addRow("half") << "2.5"
                              << "1.5";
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
        QTest::addRow("no number") << "abc"
                                   << "-1";
        QTest::addRow("trailing text") << "12秒"
                                       << "11";
        QTest::addRow("tenth") << "0.1"
                               << "-0.9";
        // Exponents are understood, so "1e2" is 100 and the next display is 99. In the following
        // row the "e" has no digits, so only the 3 is read.
        QTest::addRow("exponent") << "1e2"
                                  << "99";
        QTest::addRow("dangling exponent") << "3e"
                                           << "2";
        QTest::addRow("point only") << "."
                                    << "-1";
    }
    void countdownTick() {
        QFETCH(QString, display);
        QFETCH(QString, next);
        // Whole results are written without decimals: "5.0" is read as 5 and comes back as "4".
        QCOMPARE(numberToText(textToNumber(display) - 1), next);
    }

    void centredLeft_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("left");
        QTest::addRow("1024") << 1024 << 0;
        QTest::addRow("1280") << 1280 << 128;
        // -1 / 2 truncates to 0, where rounding down would give -1.
        QTest::addRow("1023 truncates toward zero") << 1023 << 0;
        QTest::addRow("1025") << 1025 << 0;
        QTest::addRow("800") << 800 << -112;
    }
    void centredLeft() {
        QFETCH(int, screen);
        QFETCH(int, left);
        QCOMPARE(::centredLeft(screen, 1024), left);
    }
};

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
