#include "platform/widgets/Fonts.h"

#include <QFontDatabase>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

QString familyFor(const QString& designedFace) {
    if (designedFace == QStringLiteral("宋体"))
        return QStringLiteral("Noto Serif CJK SC");
    if (designedFace == QStringLiteral("Arial Black"))
        return QStringLiteral("Lato");
    return QStringLiteral("Noto Sans CJK SC"); // "黑体" and the default face
}

void startReadingFontList() {
    // The font database is safe to use from any thread, and the first use reads the list; the pool's
    // threads are waited for when the application object goes.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

int pixelHeightForPoints(int points) {
    // Held at the ends of the range: a size near the largest integer must not wrap round to a tiny one.
    const double pixels = std::round(points * 4.0 / 3.0);
    return static_cast<int>(
        std::clamp(pixels, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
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
