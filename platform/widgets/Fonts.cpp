#include "Fonts.h"

#include <cmath>

namespace platform {

QString familyFor(const QString& designedFace) {
    if (designedFace == QStringLiteral("宋体"))
        return QStringLiteral("Noto Serif CJK SC");
    if (designedFace == QStringLiteral("Arial Black"))
        return QStringLiteral("Lato");
    return QStringLiteral("Noto Sans CJK SC"); // "黑体" and the default face
}

int pixelHeightForPoints(int points) {
    return static_cast<int>(std::lround(points * 4.0 / 3.0));
}

QFont designedFont(const QString& designedFace, int points, int weight, bool italic) {
    QFont font(familyFor(designedFace));
    font.setPixelSize(std::max(1, pixelHeightForPoints(points)));
    if (designedFace == QStringLiteral("Arial Black"))
        font.setWeight(QFont::Black); // the face is heavy at any weight asked for
    else
        font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace platform
