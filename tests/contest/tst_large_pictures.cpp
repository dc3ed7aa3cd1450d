// The title banner and the cover picture at any size: far over what Qt reads whole (20000 x 20000), the
// banner shows its top-left corner cut at its box and the cover is shrunk to the screen; of a file cut short
// what is there shows; only a file that is no picture (or empty) is left out.
#include "contest/CoverWindow.h"
#include "tests/contest/ContestFixture.h"

#include <QTest>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {
using F = ContestFixture;

const QColor kCorner(10, 200, 30); // the top-left 1024 x 125, where the banner box lies
const QColor kRest(20, 40, 220);

// Writes a JPEG of kRest with kCorner in its top-left 1024 x 125, row by row, so no picture of its size is
// ever held in memory.
bool writeLargeJpeg(const QString& path, int width, int height) {
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 60, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    while (jpeg.next_scanline < jpeg.image_height) {
        for (int x = 0; x < width; ++x) {
            const QColor& c = x < 1024 && jpeg.next_scanline < 125 ? kCorner : kRest;
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(c.red());
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(c.green());
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(c.blue());
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return std::fclose(file) == 0;
}

bool near(const QColor& seen, const QColor& expected) {
    return qAbs(seen.red() - expected.red()) <= 12 && qAbs(seen.green() - expected.green()) <= 12 &&
           qAbs(seen.blue() - expected.blue()) <= 12;
}
} // namespace

class LargePicturesTest : public QObject {
    Q_OBJECT

    QTemporaryDir pictures_;

    QString picture(const QString& kind) const { return pictures_.filePath(kind + QStringLiteral(".jpg")); }

private slots:
    void initTestCase() {
        QVERIFY(writeLargeJpeg(picture("huge"), 20000, 20000));
        QVERIFY(writeLargeJpeg(picture("banner size"), 1024, 125));
        QVERIFY(writeLargeJpeg(picture("small"), 64, 48));
        QFile text(picture("no picture"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("这不是图片，只是一段文字。");
        QFile empty(picture("empty"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // Cut short where a copy or a download stopped: the first half of the file, and its first 2 KB.
        for (const char* kind : {"huge", "banner size"}) {
            QFile whole(picture(kind));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            const QByteArray bytes = whole.readAll();
            for (const auto& [name, size] : {std::pair{"half", bytes.size() / 2}, std::pair{"2 KB", qsizetype(2048)}}) {
                QFile cut(picture(QStringLiteral("%1, %2").arg(kind, name)));
                QVERIFY(cut.open(QIODevice::WriteOnly));
                QCOMPARE(cut.write(bytes.left(size)), size);
            }
        }
    }

    void cleanup() {
        QFile::remove(F::besideProgram("banner.jpg"));
        QFile::remove(F::besideProgram("screen.jpg"));
    }

    void bannerShowsItsCornerAtAnySize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("shown");
        // Whether the file holds the whole of the corner the box shows, so it must show; of a file cut
        // short the part that is there shows, and the rest is left grey.
        QTest::addColumn<bool>("cornerInFile");
        QTest::addRow("20000 x 20000") << "huge" << QSize(1024, 125) << true;
        QTest::addRow("1024 x 125, as asked for") << "banner size" << QSize(1024, 125) << true;
        QTest::addRow("64 x 48, smaller than the box") << "small" << QSize(64, 48) << true;
        QTest::addRow("no picture") << "no picture" << QSize() << true;
        QTest::addRow("empty file") << "empty" << QSize() << true;
        QTest::addRow("20000 x 20000 cut at half") << "huge, half" << QSize(1024, 125) << true;
        QTest::addRow("20000 x 20000 cut after 2 KB") << "huge, 2 KB" << QSize(1024, 125) << false;
        QTest::addRow("1024 x 125 cut at half") << "banner size, half" << QSize(1024, 125) << false;
        QTest::addRow("1024 x 125 cut after 2 KB") << "banner size, 2 KB" << QSize(1024, 125) << false;
    }
    void bannerShowsItsCornerAtAnySize() {
        QFETCH(QString, kind);
        QFETCH(QSize, shown);
        QFETCH(bool, cornerInFile);
        QVERIFY(QFile::copy(picture(kind), F::besideProgram("banner.jpg")));
        F f;
        主窗口& w = f.open({});
        const QPixmap banner = w.图片框7->picture();
        if (shown.isEmpty()) {
            QVERIFY(banner.isNull());
            return;
        }
        QCOMPARE(banner.size(), shown); // only what the box shows was read
        if (!cornerInFile)
            return;
        const QImage drawn = w.grab().toImage();
        for (const QPoint at : {QPoint(8, 8), QPoint(shown.width() - 9, shown.height() - 9)})
            QVERIFY2(near(drawn.pixelColor(at), kCorner), qPrintable(drawn.pixelColor(at).name()));
    }

    void coverFillsTheScreenAtAnySize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("look"); // "picture", "background", or "any" for a file cut short
        QTest::addRow("20000 x 20000, shrunk") << "huge"
                                               << "picture";
        QTest::addRow("64 x 48, enlarged") << "small"
                                           << "picture";
        QTest::addRow("no picture: the plain background") << "no picture"
                                                          << "background";
        QTest::addRow("empty file: the plain background") << "empty"
                                                          << "background";
        QTest::addRow("20000 x 20000 cut at half") << "huge, half"
                                                   << "any";
        QTest::addRow("20000 x 20000 cut after 2 KB") << "huge, 2 KB"
                                                      << "any";
    }
    void coverFillsTheScreenAtAnySize() {
        QFETCH(QString, kind);
        QFETCH(QString, look);
        QVERIFY(QFile::copy(picture(kind), F::besideProgram("screen.jpg")));
        F f;
        主窗口& w = f.open({});
        bool opened = false;
        platform::setModalHandler([&](QWidget* window) {
            auto* cover = dynamic_cast<封面窗口*>(window);
            QVERIFY(cover);
            opened = true;
            const QImage drawn = cover->grab().toImage();
            const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
            const QColor expected = kind == "small" ? kCorner : kRest; // the small one is all corner
            if (look != QStringLiteral("any"))
                QVERIFY2(near(middle, expected) == (look == QStringLiteral("picture")), qPrintable(middle.name()));
            QCOMPARE(cover->透明标签1->caption(), QStringLiteral("ESC返回"));
        });
        w.播放封面();
        QVERIFY(opened);
    }
};

QTEST_MAIN(LargePicturesTest)
#include "tst_large_pictures.moc"
