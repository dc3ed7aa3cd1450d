// The pictures of the contest screen: its background, the question and answer cards with their corner ribbons,
// the countdown box, the picture buttons and the risk-value badges.
#include "assets/picture_maker/Painting.h"
#include "assets/picture_maker/Pictures.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// paintTitleBand shades the band from bandLeft to bandRight and also mixes these two to find the
// colour the stripe fades into.
const QColor bandLeft(18, 162, 4);
const QColor bandRight(33, 177, 19);
const QColor stripeLeft(62, 236, 43);
const QColor stripeRight(17, 161, 3);
const QColor columnYellow(247, 233, 10);
// Fills the pixels outside the type buttons' rounded corners, since a JPEG has no transparency.
const QColor buttonYellow(244, 227, 0);
const QColor dividerRed(250, 80, 3);
const QColor areaBeige(243, 242, 214);

constexpr int bandRows = 117;
constexpr int stripeRows = 8;
constexpr int titleRows = bandRows + stripeRows;
constexpr int columnWidth = 238;
constexpr int dividerWidth = 8;

// The question card sits in its picture with this outer edge; the card-corner pictures repeat one corner of it.
const QRectF questionCardEdge(21, 23, 720, 437);
const QRectF answerCardEdge(20, 21, 723, 440);
// Radius of the outer edge. The inside uses 20 - 3 = 17, so both curves share a centre and the
// outline stays evenly wide round the corners.
constexpr qreal cardRadius = 20;
constexpr qreal cardOutline = 3;
// In question card coordinates. The card's outer corner (741, 23) lands at (143, 11) in this
// cut-out, where the sash spans columns 3 to 143 and rows 11 to 118.
const QRect cardCornerArea(598, 12, 151, 122);

// Colours of a roundedButton: the body shades from top to bottom, and edge shows as a strip below
// it.
struct Look {
    QColor top;
    QColor bottom;
    QColor edge;
};

struct FlatLook {
    QColor fill;
    QColor border;
};

// Colours of a riskBadge: top and bottom shade the star, rim strokes its outline, and digits lies
// over a wider stroke of digitOutline.
struct BadgeLook {
    QColor top;
    QColor bottom;
    QColor rim;
    QColor digits;
    QColor digitOutline;
};

const Look orangeTypeLook{{240, 179, 26}, {242, 74, 9}, {173, 91, 7}};
const Look greenTypeLook{{38, 222, 28}, {21, 170, 6}, {14, 158, 11}};
const Look amberActionLook{{239, 177, 6}, {237, 147, 1}, {217, 116, 0}};
const Look greenActionLook{{48, 189, 25}, {22, 165, 0}, {19, 118, 1}};
const FlatLook greenToolLook{{101, 199, 26}, {124, 148, 12}};
const FlatLook orangeToolLook{{243, 132, 16}, {184, 40, 3}};
const BadgeLook yellowBadgeLook{{254, 243, 137}, {250, 156, 30}, {236, 138, 22}, {192, 5, 24}, {255, 251, 203}};
const BadgeLook greenBadgeLook{{44, 223, 20}, {33, 218, 2}, {16, 128, 6}, {33, 127, 7}, {235, 255, 226}};

// Needs no prepare(), since it paints whole-pixel rectangles only. The beige fill remains visible
// right of the divider, from column 246.
QImage contestBackground() {
    QImage picture = blankPicture(1024, 768, areaBeige);
    QPainter painter(&picture);
    paintTitleBand(painter, picture.width());
    const int below = picture.height() - titleRows;
    painter.fillRect(QRect(0, titleRows, columnWidth, below), columnYellow);
    painter.fillRect(QRect(columnWidth, titleRows, dividerWidth, below), dividerRed);
    return picture;
}

// A broad band a little lighter than the card: a quarter of an ellipse centred beyond the card's bottom-right
// corner, leaving the bottom edge near column 300 and reaching the right edge near row 200. Layers of faint white
// make it brightest along its middle.
void paintLightArc(QPainter& painter) {
    // The arc runs from (770, 200) to (300, 480). Both ends lie outside the card, so the caller's
    // clip hides the flat ends of the band.
    const QPointF centre(770, 480);
    const QPointF radii(470, 280);
    const QRectF sweep(centre - radii, centre + radii);
    QPainterPath arc;
    // Angles run counter-clockwise from three o'clock. Without arcMoveTo, arcTo would first draw a
    // line from the origin to the arc.
    arc.arcMoveTo(sweep, 90);
    arc.arcTo(sweep, 90, 90);
    // Widths 90, 78, 66, 54, 42, 30 and 18 give seven strokes: the outermost pixels get one layer,
    // the middle 18 get all seven.
    for (qreal width = 90; width > 10; width -= 12) {
        painter.strokePath(arc, QPen(QColor(255, 255, 255, 10), width, Qt::SolidLine, Qt::FlatCap));
    }
}

// Fills a card of rounded corners: the outline colour over the whole shape, then the inside over it.
void paintCard(QPainter& painter, const QRectF& edge, const QColor& outline, const QColor& insideTopLeft,
               const QColor& insideBottomRight) {
    painter.fillPath(roundedBox(edge, cardRadius), outline);
    const QRectF inside = edge.adjusted(cardOutline, cardOutline, -cardOutline, -cardOutline);
    painter.fillPath(roundedBox(inside, cardRadius - cardOutline),
                     diagonalGradient(inside, insideTopLeft, insideBottomRight));
}

QImage questionCard() {
    QImage picture = blankPicture(764, 478, areaBeige);
    QPainter painter(&picture);
    prepare(painter);
    paintCard(painter, questionCardEdge, QColor(28, 164, 0), QColor(243, 255, 241), QColor(185, 240, 173));
    // The same inside shape that paintCard filled, used as a clip so that the light leaves the
    // green outline untouched.
    const QRectF inside = questionCardEdge.adjusted(cardOutline, cardOutline, -cardOutline, -cardOutline);
    painter.setClipPath(roundedBox(inside, cardRadius - cardOutline));
    paintLightArc(painter);
    painter.setClipping(false);
    QPainterPath mark;
    mark.addText(0, 0, emblemFont(100), QStringLiteral("?"));
    painter.fillPath(fittedInto(mark, QRectF(679, 384, 42, 56)), QColor(27, 163, 3));
    return picture;
}

// A gold sash across the top-right corner of a card. The corner is the card's outer top-right point; the sash
// meets the top edge from 140 to 40 pixels left of it and the right edge from 34 to 107 pixels below it.
void paintCornerRibbon(QPainter& painter, const QPainterPath& card, QPointF corner, const QString& text,
                       int textPixels) {
    const QPointF innerTop = corner + QPointF(-140, 0);
    const QPointF outerTop = corner + QPointF(-40, 0);
    const QPointF outerSide = corner + QPointF(0, 34);
    const QPointF innerSide = corner + QPointF(0, 107);

    QPainterPath sash;
    sash.addPolygon(QPolygonF{innerTop, outerTop, outerSide, innerSide});
    sash.closeSubpath();

    painter.save();
    // Without the clip, the ends of the edge lines would reach past the card onto the background,
    // as a pen has square caps by default.
    painter.setClipPath(card);
    painter.fillPath(sash.translated(-2, 3), QColor(60, 50, 0, 45));
    const QPointF upperEnd = (innerTop + outerTop) / 2;
    const QPointF lowerEnd = (innerSide + outerSide) / 2;
    QLinearGradient shading(upperEnd, lowerEnd);
    shading.setColorAt(0, QColor(215, 181, 13));
    shading.setColorAt(1, QColor(243, 219, 67));
    painter.fillPath(sash, shading);
    const QPen edgePen(QColor(176, 138, 6), 1.5);
    painter.setPen(edgePen);
    painter.drawLine(innerTop, innerSide);
    painter.drawLine(outerTop, outerSide);
    painter.setPen(Qt::NoPen);
    painter.restore();

    // The sash's middle line goes 90 pixels right and 70.5 down, an angle of about 38 degrees.
    // With y growing downwards, a positive rotation is clockwise, so the text slopes down to the
    // right with the sash.
    const QPointF along = lowerEnd - upperEnd;
    const qreal angle = std::atan2(along.y(), along.x()) * 180 / std::numbers::pi;
    painter.save();
    // Translating before rotating puts the origin in the middle of the sash, so text centred on
    // (0, 0) is centred on it.
    painter.translate((upperEnd + lowerEnd) / 2);
    painter.rotate(angle);
    drawOutlined(painter, textCentredOn(text, captionFont(textPixels), QPointF(0, 0)), QColor(255, 246, 20),
                 QColor(92, 46, 4), 3.5);
    painter.restore();
}

QImage answerCard() {
    QImage picture = blankPicture(764, 478, areaBeige);
    QPainter painter(&picture);
    prepare(painter);
    paintCard(painter, answerCardEdge, QColor(137, 141, 5), QColor(251, 251, 225), QColor(242, 246, 135));
    paintCornerRibbon(painter, roundedBox(answerCardEdge, cardRadius), answerCardEdge.topRight(),
                      QStringLiteral("答案"), 27);
    return picture;
}

QImage cornerWithRibbon(const QImage& cardCorner, const QString& text) {
    QImage picture = cardCorner.copy();
    QPainter painter(&picture);
    prepare(painter);
    // Moves card coordinates into the cut-out: (741, 23) + (-598, -12) = (143, 11). The clip shape
    // and the corner need the same shift to stay aligned.
    const QPointF shift = -QPointF(cardCornerArea.topLeft());
    paintCornerRibbon(painter, roundedBox(questionCardEdge, cardRadius).translated(shift),
                      questionCardEdge.topRight() + shift, text, 23);
    return picture;
}

QImage countdownBox() {
    QImage picture = blankPicture(224, 127, columnYellow);
    QPainter painter(&picture);
    prepare(painter);
    const QRectF outer(10, 10, 203, 105);
    constexpr qreal frame = 5;
    QPainterPath ring = roundedBox(outer, 14);
    // Subtracting the inner box leaves a hollow ring with the yellow showing inside. Its radius of
    // 14 - 5 = 9 keeps the frame evenly thick round the corners.
    ring = ring.subtracted(roundedBox(outer.adjusted(frame, frame, -frame, -frame), 14 - frame));
    painter.fillPath(ring, Qt::white);
    return picture;
}

// A rounded button: a darker edge along its bottom under a body shaded from top to bottom.
QImage roundedButton(QSize size, const QColor& corners, const Look& look, const QString& caption, int captionPixels) {
    QImage picture = blankPicture(size.width(), size.height(), corners);
    QPainter painter(&picture);
    prepare(painter);
    constexpr qreal radius = 12;
    constexpr qreal edge = 3;
    const QRectF whole(0, 0, size.width(), size.height());
    // A 68-pixel button gets a body of 65, with the edge colour visible below. The caption is
    // centred in this body, not in the whole button.
    const QRectF body = whole.adjusted(0, 0, 0, -edge);
    painter.fillPath(roundedBox(whole, radius), look.edge);
    painter.fillPath(roundedBox(body, radius), verticalGradient(body, look.top, look.bottom));
    drawCaption(painter, caption, captionPixels, body);
    return picture;
}

QImage toolButton(const FlatLook& look, const QString& caption) {
    QImage picture = blankPicture(90, 40, look.border);
    QPainter painter(&picture);
    prepare(painter);
    // The picture is already filled with the border colour, so the inset leaves a one-pixel frame.
    painter.fillRect(picture.rect().adjusted(1, 1, -1, -1), look.fill);
    drawCaption(painter, caption, 21, QRectF(picture.rect()));
    return picture;
}

// A star of rounded points: the radius swings between 1 at each tip and 1 - depth in each valley.
QPainterPath starburst(QPointF centre, qreal width, qreal height, int points, qreal depth) {
    constexpr int stepsPerPoint = 60;
    const int steps = points * stepsPerPoint;
    QPolygonF outline;
    outline.reserve(steps);
    for (int i = 0; i < steps; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / steps;
        // For 12 points the sine is 0 at angle 0, a tip, and 1 at 15 degrees, the bottom of a
        // valley. abs is needed because a negative base with a fractional power gives NaN; the
        // power above 1 rounds the tips.
        const qreal valley = std::pow(std::abs(std::sin(points * angle / 2)), 1.7);
        const qreal reach = 1 - depth * valley;
        outline << centre + QPointF(width / 2 * reach * std::cos(angle), -height / 2 * reach * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QImage riskBadge(int width, const QString& value, const BadgeLook& look) {
    QImage picture(width, 191, QImage::Format_RGB32);
    QPainter painter(&picture);
    prepare(painter);
    // The background continues the card under the badge, whatever the picture's width.
    painter.fillRect(picture.rect(),
                     diagonalGradient(QRectF(0, 0, 204, 191), QColor(247, 254, 246), QColor(213, 255, 207)));

    // Fixed rather than derived from width, so the star and digits sit at the same place in every
    // badge.
    const QPointF centre(99, 92);
    // Tips fall on both axes, so the star fills columns 21.5 to 176.5 and rows 12 to 172. Depth
    // 0.19 pulls each valley in to 0.81 of the reach.
    const QPainterPath star = starburst(centre, 155, 160, 12, 0.19);
    painter.fillPath(star.translated(6, 7), QColor(100, 102, 101));
    const QRectF starBox = star.boundingRect();
    painter.fillPath(star, verticalGradient(starBox, look.top, look.bottom));

    painter.save();
    painter.setClipPath(star);
    painter.translate(centre + QPointF(-30, -40));
    painter.rotate(-35);
    QRadialGradient gloss(QPointF(0, 0), 1);
    // Object mode measures the gradient in fractions of the ellipse's bounding box, so the round
    // gradient stretches to 124 by 72 and fades out exactly at the ellipse's edge.
    gloss.setCoordinateMode(QGradient::ObjectMode);
    gloss.setCenter(0.5, 0.5);
    gloss.setFocalPoint(0.5, 0.5);
    gloss.setRadius(0.5);
    gloss.setColorAt(0, QColor(255, 255, 255, 190));
    gloss.setColorAt(0.6, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(QRectF(-62, -36, 124, 72));
    painter.restore();

    // Stroked after restore(), because the star clip would cut away the outer half of the line.
    painter.strokePath(star, QPen(look.rim, 2.5));
    drawOutlined(painter, textCentredOn(value, digitFont(86), centre + QPointF(0, 2)), look.digits, look.digitOutline,
                 9);
    return picture;
}

// A picture's file stem with the caption drawn into it.
struct Captioned {
    const char* stem;
    const char* caption;

    QString text() const { return QString::fromUtf8(caption); }
};

// The stem tool_timer gives contest/tool_timer_1.jpg for the first image and
// contest/tool_timer_2.jpg for the second.
void addButtonPair(std::vector<Picture>& pictures, const QString& stem, QImage first, QImage second) {
    pictures.push_back({QStringLiteral("contest/%1_1.jpg").arg(stem), std::move(first)});
    pictures.push_back({QStringLiteral("contest/%1_2.jpg").arg(stem), std::move(second)});
}

} // namespace

// Needs a width above 600; otherwise fadedAt would exceed 1, the end of a gradient's range.
void paintTitleBand(QPainter& painter, int width) {
    const QRectF band(0, 0, width, bandRows);
    painter.fillRect(band, horizontalGradient(band, bandLeft, bandRight));

    // The highlight stripe starts bright at the left, has faded into the band's own green by column 600 and ends
    // a shade darker than the band at the right.
    const QRectF stripe(0, bandRows, width, stripeRows);
    QLinearGradient highlight = horizontalGradient(stripe, stripeLeft, stripeRight);
    // At width 1024 this is 600 / 1023, about 0.587, where mix gives (27, 171, 13), the band's own
    // colour at column 600.
    const qreal fadedAt = 600.0 / (width - 1);
    highlight.setColorAt(fadedAt, mix(bandLeft, bandRight, fadedAt));
    painter.fillRect(stripe, highlight);
}

std::vector<Picture> contestScreenPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({QStringLiteral("contest/background.jpg"), contestBackground()});

    const QImage card = questionCard();
    // Cut from the finished card, so the plain and ribboned corners continue its outline and
    // shading exactly.
    const QImage corner = card.copy(cardCornerArea);
    pictures.push_back({QStringLiteral("contest/question_card.jpg"), card});
    pictures.push_back({QStringLiteral("contest/answer_card.jpg"), answerCard()});
    pictures.push_back({QStringLiteral("contest/card_corner.jpg"), corner});
    for (const Captioned& ribboned : {Captioned{"corner_compulsory", "必答题"}, Captioned{"corner_quick", "抢答题"},
                                      Captioned{"corner_risk", "风险题"}}) {
        pictures.push_back(
            {QStringLiteral("contest/%1.jpg").arg(ribboned.stem), cornerWithRibbon(corner, ribboned.text())});
    }
    pictures.push_back({QStringLiteral("contest/countdown_box.jpg"), countdownBox()});

    for (const Captioned& button : {Captioned{"type_compulsory", "必答题"}, Captioned{"type_quick", "抢答题"},
                                    Captioned{"type_risk", "风险题"}}) {
        addButtonPair(pictures, button.stem, roundedButton({180, 68}, buttonYellow, orangeTypeLook, button.text(), 34),
                      roundedButton({180, 68}, buttonYellow, greenTypeLook, button.text(), 34));
    }
    for (const Captioned& button : {Captioned{"tool_timer", "计时"}, Captioned{"tool_scores", "录分"},
                                    Captioned{"tool_bank", "题库"}, Captioned{"tool_settings", "设置"}}) {
        addButtonPair(pictures, button.stem, toolButton(greenToolLook, button.text()),
                      toolButton(orangeToolLook, button.text()));
    }
    for (const Captioned& button : {Captioned{"action_draw", "随机出题"}, Captioned{"action_answer", "显隐答案"}}) {
        addButtonPair(pictures, button.stem, roundedButton({210, 60}, areaBeige, amberActionLook, button.text(), 30),
                      roundedButton({210, 60}, areaBeige, greenActionLook, button.text(), 30));
    }

    // The three badges share one layout; the wider pictures only add background at the right.
    const struct {
        int value;
        int width;
    } badges[] = {{10, 204}, {20, 210}, {30, 206}};
    for (const auto& badge : badges) {
        const QString value = QString::number(badge.value);
        // The value supplies both the file name and the digits: 10 gives badge_10_1.jpg in yellow
        // and badge_10_2.jpg in green.
        addButtonPair(pictures, QStringLiteral("badge_%1").arg(badge.value),
                      riskBadge(badge.width, value, yellowBadgeLook), riskBadge(badge.width, value, greenBadgeLook));
    }
    return pictures;
}
