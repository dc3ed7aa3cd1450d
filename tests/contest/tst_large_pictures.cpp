// The title banner and the cover picture at any size: far over what Qt reads whole (20000 x 20000), the
// banner shows its top-left corner cut at its box and the cover is shrunk to the screen; only a file that
// is no picture is left out.
#include "ContestFixture.h"
#include "CoverWindow.h"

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
    }

    void cleanup() {
        QFile::remove(F::besideProgram("banner.jpg"));
        QFile::remove(F::besideProgram("screen.jpg"));
    }

    void bannerShowsItsCornerAtAnySize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("shown");
        QTest::addRow("20000 x 20000") << "huge" << QSize(1024, 125);
        QTest::addRow("1024 x 125, as asked for") << "banner size" << QSize(1024, 125);
        QTest::addRow("64 x 48, smaller than the box") << "small" << QSize(64, 48);
        QTest::addRow("no picture") << "no picture" << QSize();
    }
    void bannerShowsItsCornerAtAnySize() {
        QFETCH(QString, kind);
        QFETCH(QSize, shown);
        QVERIFY(QFile::copy(picture(kind), F::besideProgram("banner.jpg")));
        F f;
        主窗口& w = f.open({});
        const QPixmap banner = w.图片框7->picture();
        if (shown.isEmpty()) {
            QVERIFY(banner.isNull());
            return;
        }
        QCOMPARE(banner.size(), shown); // only what the box shows was read
        const QImage drawn = w.grab().toImage();
        for (const QPoint at : {QPoint(8, 8), QPoint(shown.width() - 9, shown.height() - 9)})
            QVERIFY2(near(drawn.pixelColor(at), kCorner), qPrintable(drawn.pixelColor(at).name()));
    }

    void coverFillsTheScreenAtAnySize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shows");
        QTest::addRow("20000 x 20000, shrunk") << "huge" << true;
        QTest::addRow("64 x 48, enlarged") << "small" << true;
        QTest::addRow("no picture: the plain background") << "no picture" << false;
    }
    void coverFillsTheScreenAtAnySize() {
        QFETCH(QString, kind);
        QFETCH(bool, shows);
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
            QVERIFY2(near(middle, expected) == shows, qPrintable(middle.name()));
            QCOMPARE(cover->透明标签1->caption(), QStringLiteral("ESC返回"));
        });
        w.播放封面();
        QVERIFY(opened);
    }
};

QTEST_MAIN(LargePicturesTest)
#include "tst_large_pictures.moc"
