// Pictures named by their file: read on the GUI thread when first asked for, or started on a worker thread
// at once (the looks a window shows in its first frame). Either way the same picture comes back, also to a
// copy made before it was read.
#include "platform/widgets/LazyPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using platform::LazyPicture;

Q_DECLARE_METATYPE(LazyPicture::Reading)

class LazyPictureTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QImage drawn_;

    QString picturePath() const { return folder_.filePath(QStringLiteral("picture.png")); }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Four coloured quarters: a picture read wrong (cut, turned, another format's colours) shows.
        drawn_ = QImage(64, 48, QImage::Format_RGB32);
        QPainter painter(&drawn_);
        painter.fillRect(0, 0, 32, 24, Qt::red);
        painter.fillRect(32, 0, 32, 24, Qt::green);
        painter.fillRect(0, 24, 32, 24, Qt::blue);
        painter.fillRect(32, 24, 32, 24, QColor(200, 180, 40));
        painter.end();
        QVERIFY(drawn_.save(picturePath()));
        QFile notAPicture(folder_.filePath(QStringLiteral("text.jpg")));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly));
        QVERIFY(notAPicture.write("not a picture") > 0);
    }

    void readings_data() {
        QTest::addColumn<LazyPicture::Reading>("reading");
        QTest::newRow("when drawn") << LazyPicture::Reading::WhenDrawn;
        QTest::newRow("started now") << LazyPicture::Reading::StartedNow;
    }

    void theFilesPictureComesBackAlsoToACopy_data() { readings_data(); }
    void theFilesPictureComesBackAlsoToACopy() {
        QFETCH(LazyPicture::Reading, reading);
        const LazyPicture picture = LazyPicture::fromFile(picturePath(), reading);
        const LazyPicture copy = picture; // made before anything was read
        QCOMPARE(picture.get().toImage().convertToFormat(QImage::Format_RGB32), drawn_);
        QCOMPARE(copy.get().toImage().convertToFormat(QImage::Format_RGB32), drawn_);
        // Asked again, the picture already read.
        QCOMPARE(picture.get().cacheKey(), picture.get().cacheKey());
    }

    void noFileOrNoPictureGivesNone_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<LazyPicture::Reading>("reading");
        for (const auto& [name, reading] : {std::pair{"when drawn", LazyPicture::Reading::WhenDrawn},
                                            std::pair{"started now", LazyPicture::Reading::StartedNow}}) {
            QTest::addRow("empty path, %s", name) << QString() << reading;
            QTest::addRow("missing file, %s", name) << QStringLiteral("missing.jpg") << reading;
            QTest::addRow("not a picture, %s", name) << QStringLiteral("text.jpg") << reading;
        }
    }
    void noFileOrNoPictureGivesNone() {
        QFETCH(QString, file);
        QFETCH(LazyPicture::Reading, reading);
        const QString path = file.isEmpty() ? QString() : folder_.filePath(file);
        QVERIFY(LazyPicture::fromFile(path, reading).get().isNull());
    }

    void manyStartedAtOnceEachGetItsOwn() {
        // More than the worker threads: those not yet begun when asked for are read by the one asking.
        std::vector<LazyPicture> pictures;
        for (int i = 0; i < 64; ++i) {
            const QColor colour(i * 4, 255 - i * 4, 128);
            pictures.push_back(LazyPicture::fromReading(
                [colour] {
                    QImage image(8, 8, QImage::Format_RGB32);
                    image.fill(colour);
                    return image;
                },
                LazyPicture::Reading::StartedNow));
        }
        for (int i = 0; i < 64; ++i)
            QCOMPARE(pictures[static_cast<std::size_t>(i)].get().toImage().pixelColor(3, 3),
                     QColor(i * 4, 255 - i * 4, 128));
    }
};

QTEST_MAIN(LazyPictureTest)
#include "tst_lazy_picture.moc"
