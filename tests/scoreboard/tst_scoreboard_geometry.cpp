// Where the scoreboard puts a team's units, as tables without a window: the gap for each number of teams,
// the column lefts, the bar heights and tops with their score labels, and the buttons' lefts.
#include "scoreboard/ScoreboardGeometry.h"

#include <QTest>

#include <climits>

using namespace scoreboard;

// Checks the integer arithmetic behind the board: gapFor() feeds columnLeft(), which feeds
// minusLeft(), and barHeight() feeds barTop(), which feeds scoreLabelTop(). Qt Test calls the slot
// ending in _data first and then runs its partner once per row, so column names and types must
// match the QFETCH lines. The expected numbers are written out, so that a changed constant or
// rounding shows up here.
class ScoreboardGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // The gap is what the 57-pixel columns leave of 1024 pixels, shared over one more gap than
    // there are teams and truncated: 4 teams give (1024 - 228) / 5 = 159. Column k starts after k
    // gaps and k - 1 columns, so column 2 is at 2 * 159 + 57 = 375.
    void gapAndColumnLefts_data() {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addRow("no team") << 0 << 1024 << QList<int>{};
        QTest::addRow("1 team") << 1 << 483 << QList<int>{483};
        QTest::addRow("2 teams") << 2 << 303 << QList<int>{303, 663};
        QTest::addRow("3 teams") << 3 << 213 << QList<int>{213, 483, 753};
        QTest::addRow("4 teams") << 4 << 159 << QList<int>{159, 375, 591, 807};
        QTest::addRow("5 teams") << 5 << 123 << QList<int>{123, 303, 483, 663, 843};
        QTest::addRow("6 teams") << 6 << 97 << QList<int>{97, 251, 405, 559, 713, 867};
        QTest::addRow("7 teams") << 7 << 78 << QList<int>{78, 213, 348, 483, 618, 753, 888};
        QTest::addRow("8 teams") << 8 << 63 << QList<int>{63, 183, 303, 423, 543, 663, 783, 903};
        QTest::addRow("9 teams") << 9 << 51 << QList<int>{51, 159, 267, 375, 483, 591, 699, 807, 915};
        QTest::addRow("10 teams") << 10 << 41 << QList<int>{41, 139, 237, 335, 433, 531, 629, 727, 825, 923};
    }
    void gapAndColumnLefts() {
        QFETCH(int, teams);
        QFETCH(int, gap);
        QFETCH(QList<int>, lefts);
        QCOMPARE(gapFor(teams), gap);
        QList<int> computed;
        for (int k = 1; k <= teams; ++k)
            computed << columnLeft(gap, k);
        QCOMPARE(computed, lefts);
        // The last column never runs past the board's right edge.
        if (teams > 0)
            QVERIFY(lefts.last() + kColumnWidth <= kBoardWidth);
    }

    // Full scale is 400 pixels and the baseline lies at 553: 100 of 300 gives 100 * 400 / 300 =
    // 133, the top 553 - 133 = 420 and the label 40 pixels higher, at 380. The sign is kept, so a
    // negative score puts the top under the baseline.
    void heightsAndTops_data() {
        QTest::addColumn<int>("fullScale");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("labelTop");
        QTest::addRow("400: score 100") << 400 << 100 << 100 << 453 << 413;
        QTest::addRow("400: full scale") << 400 << 400 << 400 << 153 << 113;
        QTest::addRow("400: score 150") << 400 << 150 << 150 << 403 << 363;
        QTest::addRow("400: score 0") << 400 << 0 << 0 << 553 << 513;
        QTest::addRow("300: 133.3 truncated") << 300 << 100 << 133 << 420 << 380;
        QTest::addRow("300: score 150") << 300 << 150 << 200 << 353 << 313;
        QTest::addRow("100: score 150 is not clamped") << 100 << 150 << 600 << -47 << -87;
        QTest::addRow("100: score 100") << 100 << 100 << 400 << 153 << 113;
        QTest::addRow("full scale 0: no division fault") << 0 << 150 << 0 << 553 << 513;
        QTest::addRow("full scale 0, score 0") << 0 << 0 << 0 << 553 << 513;
        QTest::addRow("full scale 0, negative score") << 0 << -30 << 0 << 553 << 513;
        QTest::addRow("negative score below the baseline") << 400 << -10 << -10 << 563 << 523;
        QTest::addRow("-133.3 truncates toward zero") << 300 << -100 << -133 << 686 << 646;
        QTest::addRow("negative full scale") << -400 << 100 << -100 << 653 << 613;
        // INT_MAX * 400 does not fit in an int, so the product needs a wider type before it is
        // limited. 16777215 is Qt's QWIDGETSIZE_MAX.
        QTest::addRow("largest score, full scale 1: held at the widget limit")
            << 1 << INT_MAX << 16777215 << 553 - 16777215 << 513 - 16777215;
        QTest::addRow("smallest score, full scale 1") << 1 << INT_MIN << -16777215 << 553 + 16777215 << 513 + 16777215;
    }
    void heightsAndTops() {
        QFETCH(int, fullScale);
        QFETCH(int, score);
        QFETCH(int, height);
        QFETCH(int, top);
        QFETCH(int, labelTop);
        QCOMPARE(barHeight(score, fullScale), height);
        QCOMPARE(barTop(barHeight(score, fullScale)), top);
        QCOMPARE(scoreLabelTop(barTop(barHeight(score, fullScale))), labelTop);
    }

    // The "-" starts 32 pixels right of the "+": 159 + 32 = 191 for the first of four teams, 923 +
    // 32 = 955 for the last of ten.
    void buttonLefts_data() {
        QTest::addColumn<int>("teams");
        QTest::addColumn<QList<int>>("minusLefts");
        QTest::addRow("4 teams") << 4 << QList<int>{191, 407, 623, 839};
        QTest::addRow("10 teams: the last pair ends on the column's right edge")
            << 10 << QList<int>{73, 171, 269, 367, 465, 563, 661, 759, 857, 955};
    }
    void buttonLefts() {
        QFETCH(int, teams);
        QFETCH(QList<int>, minusLefts);
        QList<int> computed;
        for (int k = 1; k <= teams; ++k) {
            const int plus = columnLeft(gapFor(teams), k);
            computed << minusLeft(plus);
            // "+" at the column's left edge, "-" ending at its right edge, 7 pixels apart.
            QCOMPARE(minusLeft(plus) + 25, plus + kColumnWidth);
        }
        QCOMPARE(computed, minusLefts);
    }
};

// No application object is created, so the functions tested here must not need widgets or an event
// loop.
QTEST_APPLESS_MAIN(ScoreboardGeometryTest)
#include "tst_scoreboard_geometry.moc"
