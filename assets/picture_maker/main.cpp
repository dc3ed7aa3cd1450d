// picture-maker <output folder>
//
// Draws every picture of the program into the output folder, in groups:
//   window_pictures.qrc with contest/..., scoreboard/...   the window pictures, built into the program
//   contest_icons.qrc with icons/contest-draw-<size>.png   the program icon, built into the program
//   shipped/banner.jpg, shipped/screen.jpg                 the replaceable defaults that ship beside the program
//   theme/hicolor/<size>x<size>/apps/contest-draw.png      the icon as an icon theme, beside the program
// Each resource file lists its group's pictures, so the names are kept here and nowhere else.
#include "assets/picture_maker/JpegFile.h"
#include "assets/picture_maker/Painting.h"
#include "assets/picture_maker/Pictures.h"
#include "core/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>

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

bool write(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()) || !writeWholeFile(path, bytes)) {
        std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

struct Group {
    QString folder;       // below the output folder
    QString resourceFile; // the resource file listing the group, in the output folder; empty for none
    QString prefix;       // the resource path under which the program loads the group
    std::vector<Picture> pictures;
};

// A name below a folder of the output folder ("" is the output folder itself).
QString inFolder(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// A resource file listing each picture of the group under its name, below the group's prefix.
QByteArray resourceList(const Group& group) {
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"%1\">\n")
                       .arg(group.prefix.toHtmlEscaped());
    for (const Picture& picture : group.pictures) {
        text += QStringLiteral("    <file alias=\"%1\">%2</file>\n")
                    .arg(picture.name.toHtmlEscaped(), inFolder(group.folder, picture.name).toHtmlEscaped());
    }
    text += QStringLiteral("</qresource>\n</RCC>\n");
    return text.toUtf8();
}

template <typename... Producers> std::vector<Picture> concat(Producers... producers) {
    std::vector<Picture> pictures;
    for (auto* produce : {producers...}) {
        for (Picture& picture : produce()) {
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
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

    const Group groups[] = {
        {QString(), QStringLiteral("window_pictures.qrc"), QStringLiteral("/pictures"),
         concat(&contestScreenPictures, &scoreboardPictures)},
        {QStringLiteral("icons"), QStringLiteral("contest_icons.qrc"), QStringLiteral("/icons"), iconPictures()},
        {QStringLiteral("shipped"), QString(), QString(), coverPictures()},
        {QStringLiteral("theme"), QString(), QString(), iconThemePictures()},
    };
    const QDir output(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    for (const Group& group : groups) {
        for (const Picture& picture : group.pictures) {
            failures += write(output.filePath(inFolder(group.folder, picture.name)), encode(picture)) ? 0 : 1;
        }
        // Written after its pictures: the build takes a resource file as the sign that they are all there.
        if (!group.resourceFile.isEmpty() && failures == 0) {
            failures += write(output.filePath(group.resourceFile), resourceList(group)) ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
