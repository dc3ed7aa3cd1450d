// picture-maker <output folder>
//
// Draws every picture of the program into the output folder: the window pictures that are built into the
// program as resources, the default title banner and cover picture, and the program icon in all its sizes.
#include "JpegFile.h"
#include "Painting.h"
#include "Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

// High enough that the one-pixel lines (the scoreboard's baseline, the edges of the bar) keep their colours within
// a few units; the pictures stay small all the same.
constexpr int jpegQuality = 97;

void warnIfFontMissing(const QFont& font) {
    const QFontInfo found(font);
    if (found.family() != font.family()) {
        std::fprintf(stderr, "picture-maker: warning: font \"%s\" not found, using \"%s\"\n", qPrintable(font.family()),
                     qPrintable(found.family()));
    }
}

QByteArray encode(const Picture& picture) {
    if (picture.name.endsWith(QLatin1String(".jpg"))) {
        return encodeJpeg(picture.image, jpegQuality);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.image.save(&buffer, "PNG");
    return bytes;
}

bool write(const QDir& folder, const Picture& picture) {
    const QString path = folder.filePath(picture.name);
    const QByteArray bytes = encode(picture);
    QSaveFile file(path);
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture-maker <output folder>\n");
        return 2;
    }
    warnIfFontMissing(captionFont(20));
    warnIfFontMissing(digitFont(20));

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    std::vector<Picture> pictures = contestScreenPictures();
    for (auto* more : {&scoreboardPictures, &coverPictures, &iconPictures}) {
        for (Picture& picture : more()) {
            pictures.push_back(std::move(picture));
        }
    }
    int failures = 0;
    for (const Picture& picture : pictures) {
        failures += write(folder, picture) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
