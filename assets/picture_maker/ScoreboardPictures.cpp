// The pictures of the scoreboard: its background with the baseline and the picture of a team's bar.
#include "assets/picture_maker/Painting.h"
#include "assets/picture_maker/Pictures.h"

namespace {

const QColor lightBeige(236, 233, 216);

constexpr int baselineRow = 553;

QImage scoreboardBackground() {
    QImage picture = blankPicture(1025, 768, lightBeige);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, baselineRow, picture.width(), 1), QColor(241, 85, 60));
    const QRect underLine(0, baselineRow + 1, picture.width(), picture.height() - baselineRow - 1);
    painter.fillRect(underLine, verticalGradient(underLine, QColor(223, 218, 188), lightBeige));
    return picture;
}

struct ProfileStop {
    int column;
    QColor colour;
};

// A lit red column between dark red edges, with a narrow cream margin on either side. Between two stops the
// colour runs evenly from one to the other; equal neighbours make a flat stretch.
const ProfileStop barProfile[] = {
    {0, {245, 241, 214}},  {1, {245, 241, 214}}, {2, {206, 28, 0}},     {3, {251, 195, 168}},  {11, {244, 126, 78}},
    {19, {245, 44, 37}},   {27, {245, 44, 37}},  {37, {242, 123, 80}},  {38, {245, 137, 86}},  {50, {245, 137, 86}},
    {52, {252, 201, 174}}, {53, {210, 29, 0}},   {54, {243, 242, 214}}, {56, {243, 242, 214}},
};

QImage scoreboardBar() {
    constexpr int width = 57;
    QImage picture(width, 952, QImage::Format_RGB32);
    // Stops sit on pixel centres, so every listed column holds its colour exactly.
    QLinearGradient profile(0, 0, width, 0);
    for (const ProfileStop& stop : barProfile) {
        profile.setColorAt((stop.column + 0.5) / width, stop.colour);
    }
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), profile);
    return picture;
}

} // namespace

std::vector<Picture> scoreboardPictures() {
    return {
        {QStringLiteral("scoreboard/background.jpg"), scoreboardBackground()},
        {QStringLiteral("scoreboard/bar.jpg"), scoreboardBar()},
    };
}
