// The pictures built into the program: each loads from the resources at its size, holds its colours where the
// windows depend on them, and the card corner repeats its part of the question card.
#include "assets/ContestPictures.h"

#include <QColor>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The name is relative to :/pictures/ and keeps its folder, as in "contest/background.jpg". A name
// that doesn't load gives a null image and no error, so each test has to notice that itself.
QImage picture(const QString& name) {
    return QImage(QStringLiteral(":/pictures/") + name);
}

// Used only for the failure text; alpha is left out because the colour checks ignore it too.
QString describe(QRgb pixel) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// The distance is the largest difference in any one channel, not a sum. For (247, 233, 10) against
// (243, 242, 214) the differences are 4, 9 and 204, so the result is 204.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data: the _data slot fills the
// table first, then the test runs once per row and reads its cells with QFETCH. The column names
// and types declared there must match those fetched.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once ahead of the other slots, so this call is made before any
    // picture is loaded.
    void initTestCase() { contestPicturesInit(); }

    void loadsAtItsSize_data();
    void loadsAtItsSize();
    void holdsItsColours_data();
    void holdsItsColours();
    void repeatsAnotherPicture_data();
    void repeatsAnotherPicture();
    void iconLoads_data();
    void iconLoads();
};

void PicturesTest::loadsAtItsSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    const struct {
        const char* name;
        QSize size;
    } singles[] = {
        {"background", {1024, 768}}, {"question_card", {764, 478}},     {"answer_card", {764, 478}},
        {"card_corner", {151, 122}}, {"corner_compulsory", {151, 122}}, {"corner_quick", {151, 122}},
        {"corner_risk", {151, 122}}, {"countdown_box", {224, 127}},
    };
    for (const auto& single : singles) {
        // The bare name serves as the row label and as the file stem: "question_card" becomes
        // contest/question_card.jpg.
        QTest::addRow("%s", single.name) << QStringLiteral("contest/%1.jpg").arg(single.name) << single.size;
    }

    // Every picture button has a first and a second look of the same size.
    const struct {
        const char* stem;
        QSize size;
    } pairs[] = {
        {"type_compulsory", {180, 68}}, {"type_quick", {180, 68}},  {"type_risk", {180, 68}},
        {"tool_timer", {90, 40}},       {"tool_scores", {90, 40}},  {"tool_bank", {90, 40}},
        {"tool_settings", {90, 40}},    {"action_draw", {210, 60}}, {"action_answer", {210, 60}},
        {"badge_10", {204, 191}},       {"badge_20", {210, 191}},   {"badge_30", {206, 191}},
    };
    for (const auto& pair : pairs) {
        // One entry gives two rows sharing a size: "badge_20" expects 210 by 191 of both
        // contest/badge_20_1.jpg and contest/badge_20_2.jpg. The three badges differ in width, so
        // their sizes can't be merged.
        for (int look : {1, 2}) {
            QTest::addRow("%s_%d", pair.stem, look)
                << QStringLiteral("contest/%1_%2.jpg").arg(pair.stem).arg(look) << pair.size;
        }
    }
    QTest::addRow("scoreboard background") << QStringLiteral("scoreboard/background.jpg") << QSize(1025, 768);
    QTest::addRow("scoreboard bar") << QStringLiteral("scoreboard/bar.jpg") << QSize(57, 952);
}

void PicturesTest::loadsAtItsSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = picture(name);
    // Checked before the size so that a picture that doesn't load is reported by name and not as a
    // size mismatch.
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
}

void PicturesTest::holdsItsColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    // Shortens the rows below. The label goes through "%s" because addRow takes a printf format,
    // and a percent sign in a label must not be read as one.
    const auto row = [](const char* label, const char* name, QPoint point, QColor colour) {
        QTest::addRow("%s", label) << QString::fromLatin1(name) << point << colour;
    };
    const char* background = "contest/background.jpg";
    row("background band left", background, {10, 50}, {18, 162, 4});
    row("background band right", background, {1013, 50}, {33, 177, 19});
    row("background stripe left", background, {1, 120}, {62, 236, 43});
    row("background stripe right", background, {1022, 121}, {17, 161, 3});
    row("background column", background, {100, 400}, {247, 233, 10});
    // This probe and the next three fix the divider to the pixel: column 237 is still yellow, 238
    // to 245 are the divider, and 246 already belongs to the right area.
    row("background column right edge", background, {237, 400}, {247, 233, 10});
    row("background divider left edge", background, {238, 400}, {250, 80, 3});
    row("background divider right edge", background, {245, 400}, {250, 80, 3});
    row("background right area left edge", background, {246, 400}, {243, 242, 214});
    row("background column top", background, {100, 125}, {247, 233, 10});
    row("background right area", background, {600, 400}, {243, 242, 214});
    row("background bottom corner", background, {1023, 767}, {243, 242, 214});

    const char* question = "contest/question_card.jpg";
    // The margin has the same colour as the right area of the background picture.
    row("question card margin", question, {5, 5}, {243, 242, 214});
    row("question card outline", question, {22, 240}, {28, 164, 0});
    row("question card outline right", question, {739, 240}, {28, 164, 0});
    row("question card outline bottom", question, {300, 458}, {28, 164, 0});
    row("question card top left", question, {40, 45}, {243, 255, 241});
    row("question card question mark", question, {699, 434}, {27, 163, 3});

    const char* answer = "contest/answer_card.jpg";
    row("answer card margin", answer, {5, 5}, {243, 242, 214});
    row("answer card outline", answer, {21, 240}, {137, 141, 5});
    row("answer card outline right", answer, {741, 240}, {137, 141, 5});
    row("answer card outline bottom", answer, {300, 459}, {137, 141, 5});
    row("answer card top left", answer, {40, 45}, {251, 251, 225});
    row("answer card ribbon upper end", answer, {640, 26}, {215, 181, 13});

    for (const char* corner :
         {"contest/corner_compulsory.jpg", "contest/corner_quick.jpg", "contest/corner_risk.jpg"}) {
        // These rows are labelled by path because the same point and colour are expected of all
        // three corners.
        QTest::addRow("%s ribbon", corner) << QString::fromLatin1(corner) << QPoint(45, 15) << QColor(215, 181, 13);
    }

    const char* countdown = "contest/countdown_box.jpg";
    row("countdown outside frame", countdown, {2, 2}, {247, 233, 10});
    row("countdown frame", countdown, {12, 60}, {255, 255, 255});
    // Columns 10, 12 and 14 are white and 15 is yellow again, which pins the inner side of the
    // frame. On the right and at the bottom, column 213 and row 115 are left unprobed between the
    // white and yellow points.
    row("countdown frame left edge", countdown, {10, 60}, {255, 255, 255});
    row("countdown frame inner edge", countdown, {14, 60}, {255, 255, 255});
    row("countdown inside next to frame", countdown, {15, 60}, {247, 233, 10});
    row("countdown frame right edge", countdown, {212, 60}, {255, 255, 255});
    row("countdown frame bottom edge", countdown, {100, 114}, {255, 255, 255});
    row("countdown right of frame", countdown, {214, 60}, {247, 233, 10});
    row("countdown below frame", countdown, {100, 116}, {247, 233, 10});
    row("countdown inside", countdown, {100, 60}, {247, 233, 10});

    // Probes keep clear of the centred caption.
    const struct {
        const char* name;
        QColor corner;
        QColor top;
        QColor edge;
        // Must agree with the height in the size table, since the edge probe is taken from it: 68
        // gives row 66, one above the last row.
        int height;
    } rounded[] = {
        {"contest/type_compulsory_1.jpg", {244, 227, 0}, {240, 179, 26}, {173, 91, 7}, 68},
        {"contest/type_risk_2.jpg", {244, 227, 0}, {38, 222, 28}, {14, 158, 11}, 68},
        {"contest/action_draw_1.jpg", {243, 242, 214}, {239, 177, 6}, {217, 116, 0}, 60},
        {"contest/action_answer_2.jpg", {243, 242, 214}, {48, 189, 25}, {19, 118, 1}, 60},
    };
    for (const auto& button : rounded) {
        QTest::addRow("%s corner", button.name) << QString::fromLatin1(button.name) << QPoint(0, 0) << button.corner;
        QTest::addRow("%s top", button.name) << QString::fromLatin1(button.name) << QPoint(20, 1) << button.top;
        QTest::addRow("%s edge", button.name)
            << QString::fromLatin1(button.name) << QPoint(30, button.height - 2) << button.edge;
    }
    row("type button bottom", "contest/type_quick_1.jpg", {20, 63}, {242, 74, 9});
    row("tool button border", "contest/tool_bank_1.jpg", {0, 20}, {124, 148, 12});
    row("tool button fill", "contest/tool_bank_1.jpg", {6, 6}, {101, 199, 26});
    row("tool button second border", "contest/tool_timer_2.jpg", {89, 20}, {184, 40, 3});
    row("tool button second fill", "contest/tool_timer_2.jpg", {83, 33}, {243, 132, 16});

    for (const char* badge : {"contest/badge_10_1.jpg", "contest/badge_30_2.jpg"}) {
        QTest::addRow("%s background", badge) << QString::fromLatin1(badge) << QPoint(2, 2) << QColor(247, 254, 246);
        QTest::addRow("%s shadow", badge) << QString::fromLatin1(badge) << QPoint(146, 141) << QColor(100, 102, 101);
    }
    row("badge first look bottom", "contest/badge_20_1.jpg", {99, 168}, {250, 156, 30});
    // The same point as in the first look, with a colour 217 away in the red channel, so swapping
    // the two files fails both rows.
    row("badge second look bottom", "contest/badge_20_2.jpg", {99, 168}, {33, 218, 2});

    const char* scoreboard = "scoreboard/background.jpg";
    row("scoreboard beige", scoreboard, {500, 100}, {236, 233, 216});
    row("scoreboard above the baseline", scoreboard, {500, 552}, {236, 233, 216});
    // The baseline is a single row: 552 above it is beige, and 554 below it is a darker shade, 28
    // away from the beige in blue and so beyond the tolerance.
    row("scoreboard baseline", scoreboard, {500, 553}, {241, 85, 60});
    // Column 1024 exists because this picture is 1025 wide, one more than the contest background.
    row("scoreboard baseline last column", scoreboard, {1024, 553}, {241, 85, 60});
    row("scoreboard under the baseline", scoreboard, {500, 554}, {223, 218, 188});
    row("scoreboard bottom", scoreboard, {500, 767}, {236, 233, 216});

    const char* bar = "scoreboard/bar.jpg";
    const struct {
        int column;
        QColor colour;
    } profile[] = {
        {0, {245, 241, 214}}, {2, {206, 28, 0}},     {3, {251, 195, 168}}, {23, {245, 44, 37}},   {37, {242, 123, 80}},
        {44, {245, 137, 86}}, {52, {252, 201, 174}}, {53, {210, 29, 0}},   {56, {243, 242, 214}},
    };
    for (const auto& stop : profile) {
        // The first and last of the bar's 952 rows must show the same colours, so the profile has
        // to hold at both ends.
        for (int y : {0, 951}) {
            QTest::addRow("bar column %d row %d", stop.column, y)
                << QString::fromLatin1(bar) << QPoint(stop.column, y) << stop.colour;
        }
    }
}

void PicturesTest::holdsItsColours() {
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    const QImage image = picture(name);
    // Must come before pixel(), which has no meaningful result outside the image. A null image has
    // no valid point, so a picture that failed to load stops here too.
    QVERIFY2(image.valid(point), qPrintable(name));
    const QRgb found = image.pixel(point);
    // JPEG compression shifts colours slightly, so each channel may be off by up to 8 inclusive.
    // Finding (243, 240, 12) where (247, 233, 10) is expected gives 7 and passes.
    QVERIFY2(channelDistance(found, colour.rgb()) <= 8,
             qPrintable(QStringLiteral("%1 found, %2 expected").arg(describe(found), describe(colour.rgb()))));
}

void PicturesTest::repeatsAnotherPicture_data() {
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QRect>("copyArea");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QRect>("originalArea");

    const QString corner = QStringLiteral("contest/card_corner.jpg");
    // The whole corner is compared with the part of the card starting at (598, 12), so corner
    // pixel (0, 0) is held against card pixel (598, 12). Moving the corner on the card means
    // changing this rectangle.
    QTest::addRow("card corner") << corner << QRect(0, 0, 151, 122) << QStringLiteral("contest/question_card.jpg")
                                 << QRect(598, 12, 151, 122);
    // Below the ribbon the ribboned corners are the plain corner.
    for (const char* name : {"corner_compulsory", "corner_quick", "corner_risk"}) {
        // Columns 0 to 39 of rows 80 to 121, down to the bottom edge.
        QTest::addRow("%s", name) << QStringLiteral("contest/%1.jpg").arg(name) << QRect(0, 80, 40, 42) << corner
                                  << QRect(0, 80, 40, 42);
    }
}

void PicturesTest::repeatsAnotherPicture() {
    QFETCH(QString, copy);
    QFETCH(QRect, copyArea);
    QFETCH(QString, original);
    QFETCH(QRect, originalArea);
    const QImage copied = picture(copy).copy(copyArea);
    const QImage source = picture(original).copy(originalArea);
    // The loops take their bounds from the copy alone, so the sizes must match first. If neither
    // picture loads, both sizes are equal and empty; the mean is then 0.0 / 0, not a number, and
    // fails the check below.
    QCOMPARE(copied.size(), source.size());
    long long total = 0;
    int worst = 0;
    for (int y = 0; y < copied.height(); ++y) {
        for (int x = 0; x < copied.width(); ++x) {
            const int distance = channelDistance(copied.pixel(x, y), source.pixel(x, y));
            total += distance;
            worst = std::max(worst, distance);
        }
    }
    const double mean = double(total) / (copied.width() * copied.height());
    // The two limits catch different faults. One pixel off by 204 adds only about 0.01 to the mean
    // over the corner's 18422 pixels, but breaks the limit of 24; a slight shift in colour
    // everywhere stays under 24 but lifts the mean to 2 or more.
    QVERIFY2(mean < 2.0 && worst <= 24, qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
}

void PicturesTest::iconLoads_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QTest::addRow("%d", size) << size;
    }
}

void PicturesTest::iconLoads() {
    QFETCH(int, size);
    const QImage icon(QStringLiteral(":/icons/contest-draw-%1.png").arg(size));
    // An icon that doesn't load has size 0 by 0 and fails here, before its pixels are read.
    QCOMPARE(icon.size(), QSize(size, size));
    // The corner must be fully transparent and the centre fully opaque, which an icon that lost
    // its alpha channel would fail. For size 16 the centre is pixel (8, 8).
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
