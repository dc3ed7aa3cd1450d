// The contestants box's text: lines joined by CR LF, and the names a save cuts from it.
#include "settings/ContestantText.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

// Checks the text of the contestants box from two sides: contestantPieces cuts CR LF text into
// names, while setMultiLineText and multiLineText carry such text into and out of a
// QPlainTextEdit. QTest runs a slot once per row of its _data partner, and every box is a local,
// so the rows share no state.
class ContestantTextTest : public QObject {
    Q_OBJECT

private slots:
    void pieces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::addRow("three lines") << "甲队\r\n乙队\r\n丙队" << QStringList{"甲队", "乙队", "丙队"};
        QTest::addRow("one line") << "甲队" << QStringList{"甲队"};
        QTest::addRow("blank line gives an empty piece") << "甲\r\n\r\n乙" << QStringList{"甲", "", "乙"};
        QTest::addRow("line break at the end gives none") << "甲\r\n乙\r\n" << QStringList{"甲", "乙"};
        QTest::addRow("blanks stay in the name") << " 甲 队 \r\n\t乙" << QStringList{" 甲 队 ", "\t乙"};
        // One break ends one empty line, so one empty name comes out, neither two nor none; the
        // three breaks of the next row give three in the same way.
        QTest::addRow("only a line break") << "\r\n" << QStringList{""};
        QTest::addRow("only line breaks") << "\r\n\r\n\r\n" << QStringList{"", "", ""};
        QTest::addRow("only blanks") << "   " << QStringList{"   "};
        QTest::addRow("a lone LF is no line break") << "甲\n乙" << QStringList{"甲\n乙"};
    }
    void pieces() {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(contestantPieces(text), pieces);
    }

    void boxGivesItsLinesJoinedByCrLf_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("three lines") << "甲队\r\n乙队\r\n丙队";
        QTest::addRow("empty lines and one at the end") << "\r\n甲\r\n\r\n";
        QTest::addRow("empty") << "";
    }
    void boxGivesItsLinesJoinedByCrLf() {
        QFETCH(QString, text);
        QPlainTextEdit box;
        setMultiLineText(&box, text);
        // A text with n breaks fills n + 1 blocks: the second row has three breaks and so needs
        // four blocks, the last of them empty.
        QCOMPARE(box.blockCount(), text.count(QStringLiteral("\r\n")) + 1);
        QCOMPARE(multiLineText(&box), text);
    }

    void typedLinesComeWithCrLf() {
        QPlainTextEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("cd"));
        QCOMPARE(multiLineText(&box), QStringLiteral("ab\r\ncd"));
    }
};

// QTEST_MAIN sets up a QApplication, which the QPlainTextEdit boxes need.
QTEST_MAIN(ContestantTextTest)
#include "tst_contestant_text.moc"
