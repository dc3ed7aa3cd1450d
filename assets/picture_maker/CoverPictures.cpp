// The replaceable defaults that ship beside the program (title banner and cover picture) and the program icon.
#include "assets/picture_maker/Painting.h"
#include "assets/picture_maker/Pictures.h"

#include <QRadialGradient>

namespace {

// Serves as the banner's title and as the subtitle of the cover picture.
const QString programTitle = QStringLiteral("知识竞赛抽题软件");

QImage titleBanner() {
    // paintTitleBand covers rows 0 to 124, exactly this height, so nothing of the black fill
    // remains.
    QImage picture = blankPicture(1024, 125, Qt::black);
    QPainter painter(&picture);
    prepare(painter);
    paintTitleBand(painter, picture.width());
    const QPainterPath title = textCentredOn(programTitle, captionFont(68), QPointF(512, 58));
    // The two translucent copies overlap, which makes the shadow darkest close to the letters and
    // lighter at its far edge. The white title goes on last, over both.
    painter.fillPath(title.translated(4, 4), QColor(0, 50, 0, 150));
    painter.fillPath(title.translated(2, 2), QColor(0, 40, 0, 170));
    painter.fillPath(title, Qt::white);
    return picture;
}

// A thin gold rule that fades out towards its outer end.
void paintRule(QPainter& painter, QPointF inner, QPointF outer) {
    QLinearGradient fade(inner, outer);
    fade.setColorAt(0, QColor(255, 222, 120, 230));
    fade.setColorAt(1, QColor(255, 222, 120, 0));
    painter.setPen(QPen(QBrush(fade), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner, outer);
    // Back to the state that prepare() sets, so shapes drawn later get no outline.
    painter.setPen(Qt::NoPen);
}

QImage coverScreen() {
    QImage picture = blankPicture(1024, 768, Qt::black);
    QPainter painter(&picture);
    prepare(painter);
    // The farthest corners are about 674 pixels from the centre, so the radius of 720 lets the
    // glow keep darkening right up to them.
    QRadialGradient glow(QPointF(512, 330), 720);
    glow.setColorAt(0, QColor(44, 172, 58));
    glow.setColorAt(0.55, QColor(16, 112, 34));
    glow.setColorAt(1, QColor(4, 58, 20));
    painter.fillRect(picture.rect(), glow);

    // Soft light rays behind the title.
    painter.save();
    painter.translate(512, 330);
    // Sixteen rays at steps of 22.5 degrees fill the circle; each is 9 degrees wide and leaves a
    // gap of 13.5. Their length of 900 carries them beyond the picture's corners.
    for (int ray = 0; ray < 16; ++ray) {
        QPainterPath wedge;
        wedge.moveTo(0, 0);
        wedge.arcTo(QRectF(-900, -900, 1800, 1800), ray * 22.5, 9);
        wedge.closeSubpath();
        painter.fillPath(wedge, QColor(255, 255, 255, 10));
    }
    painter.restore();

    const QPainterPath title = textCentredOn(QStringLiteral("知识竞赛"), captionFont(150), QPointF(512, 320));
    painter.fillPath(title.translated(7, 7), QColor(0, 30, 0, 150));
    painter.fillPath(title, Qt::white);

    const QPointF subtitleCentre(512, 470);
    const QPainterPath subtitle = textCentredOn(programTitle, captionFont(44), subtitleCentre);
    painter.fillPath(subtitle.translated(3, 3), QColor(0, 30, 0, 150));
    painter.fillPath(subtitle, QColor(255, 232, 140));
    // Measured from the drawn subtitle, so the rules keep a gap of 28 pixels on either side
    // whatever the text or font. Each rule is 170 long and fades outwards.
    const qreal half = subtitle.boundingRect().width() / 2 + 28;
    paintRule(painter, subtitleCentre + QPointF(-half, 0), subtitleCentre + QPointF(-half - 170, 0));
    paintRule(painter, subtitleCentre + QPointF(half, 0), subtitleCentre + QPointF(half + 170, 0));
    return picture;
}

// A green rounded square bearing a white question mark, with a small orange badge at its lower right. Every
// size is drawn afresh, with the square's edges on whole pixels so that small sizes stay sharp.
QImage programIcon(int size) {
    // Needs an alpha channel, unlike the other pictures here, because the area around the rounded
    // square stays transparent.
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    prepare(painter);

    // Rounded to whole pixels and at least 1: size 16 gives 1, 24 gives 2 and 256 gives 16.
    const qreal margin = qMax(1, qRound(size / 16.0));
    const QRectF square(margin, margin, size - 2 * margin, size - 2 * margin);
    painter.fillPath(roundedBox(square, size * 0.2), verticalGradient(square, QColor(60, 204, 42), QColor(14, 134, 4)));

    QPainterPath mark;
    mark.addText(0, 0, emblemFont(200), QStringLiteral("?"));
    const QRectF markBox(size * 0.28, size * 0.16, size * 0.36, size * 0.58);
    painter.fillPath(fittedInto(mark, markBox), Qt::white);

    const qreal badgeRadius = size * 0.17;
    const QPointF badgeCentre(size - margin - badgeRadius * 1.05, size - margin - badgeRadius * 1.05);
    painter.setBrush(Qt::white);
    // A larger white disc under the orange one leaves a ring around the badge, at least one pixel
    // wide so that it survives at small sizes.
    painter.drawEllipse(badgeCentre, badgeRadius + qMax(1.0, size / 40.0), badgeRadius + qMax(1.0, size / 40.0));
    painter.setBrush(QColor(247, 138, 18));
    painter.drawEllipse(badgeCentre, badgeRadius, badgeRadius);
    return picture;
}

} // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

std::vector<Picture> coverPictures() {
    return {
        {QStringLiteral("banner.jpg"), titleBanner()},
        {QStringLiteral("screen.jpg"), coverScreen()},
    };
}

std::vector<Picture> iconPictures() {
    std::vector<Picture> pictures;
    for (int size : iconSizes()) {
        pictures.push_back({QStringLiteral("contest-draw-%1.png").arg(size), programIcon(size)});
    }
    return pictures;
}

// Draws the same images as iconPictures under other names. arg replaces both %1 markers, so 48
// gives hicolor/48x48/apps/contest-draw.png.
std::vector<Picture> iconThemePictures() {
    std::vector<Picture> pictures;
    for (int size : iconSizes()) {
        pictures.push_back({QStringLiteral("hicolor/%1x%1/apps/contest-draw.png").arg(size), programIcon(size)});
    }
    return pictures;
}
