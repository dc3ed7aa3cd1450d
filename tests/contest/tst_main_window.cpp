// The contest screen driven through its handlers: start state and placement, font sizes, the start with
// no database, the cover window, the drawn screen and Esc.
#include "contest/CoverWindow.h"
#include "tests/contest/ContestFixture.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QStringConverter>
#include <QTest>

namespace {
using F = ContestFixture;

// How many files this process holds open on `path`, as the system sees them.
int openDescriptorsOf(const QString& path) {
    // The links under /proc name the resolved file, so the path is resolved the same way before
    // comparing. The file must exist: canonicalFilePath() gives an empty string for a missing one,
    // and the count would then say nothing about it.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Each entry here is a link named after a descriptor number. QDir::System keeps links to
    // sockets, pipes and devices in the list as well; their targets differ from the path and add
    // nothing to the count.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == target)
            ++count;
    return count;
}
} // namespace
// Each test builds its own fixture and window, calls the handlers directly where a button would,
// and reads the result from the widgets or from the drawn pixels. Settings and pictures lie beside
// the program, outside the fixture, so they outlive a window and need cleanup().
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, also after a failed one. A font.ini left by the
    // row "30 and 40" would give the next row, which wants no file, 40 and 53 pixels instead of 35
    // and 51. Removing a file that is not there merely returns false.
    void cleanup() {
        QFile::remove(F::besideProgram("font.ini"));
        QFile::remove(F::besideProgram("screen.jpg"));
        QFile::remove(F::besideProgram("banner.jpg"));
    }

    void startState() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        QVERIFY(f.messages.isEmpty());
        // isHidden() tells whether the widget itself was hidden, whether or not its window is on
        // the screen; isVisible() would be false for all of them under an unshown window. The name
        // is passed on as the failure text.
        for (const char* hidden :
             {"图片框1", "图片框2", "图片框3", "分值按钮1", "分值按钮2", "分值按钮3", "答案背景", "透明标签5"})
            QVERIFY2(w.unit(hidden)->isHidden(), hidden);
        for (const char* shown :
             {"问题背景", "透明标签2", "图片框", "图片框4", "透明标签3", "超级按钮1", "超级按钮8", "图片框7"})
            QVERIFY2(!w.unit(shown)->isHidden(), shown);
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        // An interval of 0 is how these tests recognise a stopped countdown; a running one has
        // 1000.
        QCOMPARE(w.时钟1.interval(), 0);
        QCOMPARE(当前题型, QString());
        QCOMPARE(风险分值, 0);
        QCOMPARE(w.size(), QSize(1024, 768));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        // The picture buttons never take the focus; the zero-width button and the badges do.
        QCOMPARE(w.超级按钮1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.分值按钮1->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(w.按钮1->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(w.按钮1->width(), 0);
    }

    // The left edge is half of what the screen has over 1024, cut toward zero: (1280 - 1024) / 2 =
    // 128 and (800 - 1024) / 2 = -112. The rows 1023 and 1025 pin the cutting: -0.5 and 0.5 both
    // give 0, where rounding down would give -1 for 1023.
    void centring_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("left");
        QTest::addRow("1024") << 1024 << 0;
        QTest::addRow("1280") << 1280 << 128;
        QTest::addRow("1023") << 1023 << 0;
        QTest::addRow("1025") << 1025 << 0;
        QTest::addRow("800") << 800 << -112;
    }
    void centring() {
        QFETCH(int, screen);
        QFETCH(int, left);
        F f;
        // Set before open(), which builds the window: the start handler places it by the width it
        // finds then.
        platform::setScreenWidthForTesting(screen);
        主窗口& w = f.open({});
        QCOMPARE(w.pos(), QPoint(left, 0));
    }

    // The file gives points and the labels draw in pixels at 96 to the inch, so a size is
    // multiplied by 96 / 72: 30 gives 40, 40 gives 53.3 and so 53, 150 gives 200. Values that are
    // not positive numbers fall back to 35 and 51 pixels.
    void fontSizesFromSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("questionPixels");
        QTest::addColumn<int>("answerPixels");
        QTest::addRow("30 and 40") << QByteArray("[myset]\nq=30\na=40\nmax=400\n") << 40 << 53;
        QTest::addRow("missing file: stored sizes") << QByteArray() << 35 << 51;
        QTest::addRow("zero or text: stored sizes") << QByteArray("[myset]\nq=0\na=大\n") << 35 << 51;
        QTest::addRow("150 and 60: large, and still as asked") << QByteArray("[myset]\nq=150\na=60\n") << 200 << 80;
        QByteArray garbage;
        // 37 is odd, so i * 37 % 256 runs through all 256 byte values before repeating; the 4096
        // bytes hold each of them 16 times, zero bytes and line ends included.
        for (int i = 0; i < 4096; ++i)
            garbage += static_cast<char>(i * 37 % 256);
        QTest::addRow("binary garbage: stored sizes") << garbage << 35 << 51;
        QTest::addRow("negative: stored sizes") << QByteArray("[myset]\nq=-30\na=-1\n") << 35 << 51;
        QTest::addRow("empty values: stored sizes") << QByteArray("[myset]\nq=\na=\n") << 35 << 51;
        QTest::addRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[myset]\nq=30\na=40\n") << 40 << 53;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::addRow("UTF-16 with its mark, as an editor saves it")
            << QByteArray(utf16(QStringLiteral("[myset]\r\nq=30\r\na=40\r\n"))) << 40 << 53;
        // 800,000 comment lines of 13 bytes make 10.4 million bytes ahead of the section, so a
        // reader that stops after a fixed amount would miss it.
        QTest::addRow("10 MB, the section at the end")
            << QByteArray("; 0123456789\n").repeated(800'000) + "[myset]\nq=30\na=40\n"
            << 40 << 53;
    }
    void fontSizesFromSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(int, questionPixels);
        QFETCH(int, answerPixels);
        // An empty value stands for no file at all, not for an empty file. The inner block closes
        // the file, and so writes out its buffer, before the window reads it.
        if (!ini.isEmpty()) {
            QFile file(F::besideProgram("font.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        F f;
        主窗口& w = f.open({});
        QCOMPARE(w.透明标签2->drawnFont().pixelSize(), questionPixels);
        QCOMPARE(w.透明标签5->drawnFont().pixelSize(), answerPixels);
        QVERIFY(w.透明标签2->drawnFont().bold());
        QCOMPARE(w.透明标签2->drawnFont().family(), QStringLiteral("Noto Serif CJK SC"));
    }

    void sizesTooLargeToDrawDrawAtTheLargestThatFits_data() {
        QTest::addColumn<QByteArray>("size");
        QTest::addRow("99999999999, held at the largest integer") << QByteArray("99999999999");
        QTest::addRow("100000") << QByteArray("100000");
        QTest::addRow("400") << QByteArray("400");
    }
    void sizesTooLargeToDrawDrawAtTheLargestThatFits() {
        QFETCH(QByteArray, size);
        QFile file(F::besideProgram("font.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[myset]\nq=" + size + "\na=" + size + "\n");
        file.close();
        F f;
        主窗口& w = f.open({});
        // Both labels get the same size but have their own heights, so each is held to its own:
        // one line must fit with a pixel of slack and fill at least nine tenths. For a label 200
        // high that is 180 to 201.
        for (platform::TransparentLabel* label : {w.透明标签2, w.透明标签5}) {
            const qreal line = QFontMetricsF(label->drawnFont()).height();
            QVERIFY2(line <= label->height() + 1 && line >= label->height() * 0.9, qPrintable(QString::number(line)));
        }
        // Drawn, one character fills most of the card's height.
        w.透明标签2->setCaption(QStringLiteral("题"));
        // Grabbed from the window, not the label, so that the card behind the transparent label is
        // in the image too. mapTo() turns the label's corner into window coordinates.
        const QImage drawn = w.grab(QRect(w.透明标签2->mapTo(&w, QPoint(0, 0)), w.透明标签2->size())).toImage();
        int inkRows = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            bool ink = false;
            // One dark pixel makes the row count, and the scan of that row ends there. The limit
            // of 60 leaves out the card's green outline (28, 164, 0), whose grey value is 91.
            for (int x = 0; x < drawn.width() && !ink; ++x)
                ink = qGray(drawn.pixel(x, y)) < 60;
            inkRows += ink ? 1 : 0;
        }
        QVERIFY2(inkRows > drawn.height() / 2, qPrintable(QString::number(inkRows)));
    }

    void missingDatabaseIsReportedOnceTheStartHasFinished() {
        F f;
        // Built without open(), so that no database is put in place first. The report waits in the
        // event loop until processEvents() below, which is why the list of messages is still empty
        // on the next line.
        f.window = std::make_unique<主窗口>(); // no data.mdb in the working folder
        QVERIFY(f.messages.isEmpty());         // not from inside the start handler
        f.window->show();                      // as the program shows it, and then the box over it
        QCoreApplication::processEvents();
        const QString path = QDir(f.workDir.path()).filePath("data.mdb");
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(f.messages[0].text, QStringLiteral("无法打开数据库文件：") + path + QStringLiteral("\n文件不存在。"));
        // Trying to open the missing file must not create it: an empty data.mdb would turn the
        // next start's message into a different one.
        QVERIFY(!QFile::exists(path));
        // The screen goes on, and a count says why it finds nothing.
        f.window->选必答题();
        // The type button reports its own failure as a second message, and the type is set all the
        // same.
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text,
                 QStringLiteral("无法从数据库文件读取题目：") + path + QStringLiteral("\n数据库文件没有打开。"));
        QCOMPARE(当前题型, QStringLiteral("必答题"));
    }

    void coverWindow_data() {
        QTest::addColumn<bool>("withPicture");
        QTest::addRow("screen.jpg present") << true;
        QTest::addRow("screen.jpg missing") << false;
    }
    void coverWindow() {
        QFETCH(bool, withPicture);
        if (withPicture) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(10, 200, 30));
            QVERIFY(picture.save(F::besideProgram("screen.jpg"), "JPG"));
        }
        F f;
        主窗口& w = f.open({});
        w.透明标签7->setCaption(QStringLiteral("kept"));
        bool opened = false;
        // The handler gets the cover while 播放封面() is still running. A failed check in it returns
        // from the lambda alone, and a handler that never ran would fail nothing, so `opened` is
        // checked after the call.
        platform::setModalHandler([&](QWidget* window) {
            auto* cover = dynamic_cast<封面窗口*>(window);
            QVERIFY(cover);
            opened = true;
            QCOMPARE(cover->parentWidget(), static_cast<QWidget*>(&w));
            QVERIFY(cover->isFullScreen() || cover->windowState() & Qt::WindowFullScreen);
            QVERIFY(cover->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(cover->透明标签1->caption(), QStringLiteral("ESC返回"));
            QCOMPARE(cover->透明标签1->pos(), QPoint(8, 3));
            const QImage shown = cover->grab().toImage();
            const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            if (withPicture)
                QVERIFY2(qAbs(middle.green() - 200) < 12 && middle.red() < 30, "the picture is stretched over it");
            // Esc may delete the cover or just hide it. The guarded pointer turns null on
            // deletion, so the wait below accepts either and never reads a dead window.
            QPointer<QWidget> guard(cover);
            cover->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(cover));
            QTest::keyClick(cover, Qt::Key_Escape);
            QTRY_VERIFY(guard.isNull() || !guard->isVisible());
        });
        w.播放封面();
        QVERIFY(opened);
        // The caption set before the cover opened is still there, so showing the cover leaves the
        // contest screen's texts alone.
        QCOMPARE(w.透明标签7->caption(), QStringLiteral("kept"));
    }

    void renderedScreenShowsItsColours_data() {
        // Points of the window as drawn, and the colour that must stand there.
        QTest::addColumn<QPoint>("at");
        // Sums in the points keep an element's corner apart from the offset inside it: 253 + 40,
        // 183 + 40 is the point (293, 223), 40 pixels into the question card each way.
        QTest::addColumn<QColor>("colour");
        QTest::addRow("yellow column") << QPoint(5, 310) << QColor(247, 233, 10);
        QTest::addRow("yellow column by the count line") << QPoint(120, 600) << QColor(247, 233, 10);
        QTest::addRow("divider") << QPoint(241, 400) << QColor(250, 80, 3);
        QTest::addRow("beige area") << QPoint(600, 740) << QColor(243, 242, 214);
        QTest::addRow("green band, no banner") << QPoint(10, 50) << QColor(18, 162, 4);
        QTest::addRow("question card inside, top left") << QPoint(253 + 40, 183 + 40) << QColor(243, 255, 241);
        QTest::addRow("card outline") << QPoint(253 + 380, 183 + 24) << QColor(28, 164, 0);
        QTest::addRow("countdown frame") << QPoint(9 + 12, 165 + 60) << QColor(255, 255, 255);
        QTest::addRow("type button at rest is orange") << QPoint(30 + 90, 337 + 6) << QColor(240, 179, 26);
        QTest::addRow("tool button at rest is green") << QPoint(23 + 4, 630 + 4) << QColor(101, 199, 26);
    }
    void renderedScreenShowsItsColours() {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        F f;
        主窗口& w = f.open({});
        const QImage shown = w.grab().toImage();
        const QColor seen = shown.pixelColor(at);
        // The distance is the largest difference in one channel, not the sum. Seeing (250, 230,
        // 20) for (247, 233, 10) gives 3, 3 and 10, so 10, which passes.
        const int distance = qMax(qAbs(seen.red() - colour.red()),
                                  qMax(qAbs(seen.green() - colour.green()), qAbs(seen.blue() - colour.blue())));
        QVERIFY2(distance <= 12, qPrintable(QStringLiteral("saw %1").arg(seen.name())));
    }

    void answerCardLiesOverQuestionAndBadges() {
        F f;
        主窗口& w = f.open({});
        // The risk command comes first because it brings up the badges the card has to cover.
        // Nothing has been drawn, so the answer is empty and puts no text over the points
        // compared.
        w.选风险题();
        w.显隐答案();
        const QImage shown = w.grab().toImage();
        const QImage card(QStringLiteral(":/pictures/contest/answer_card.jpg"));
        QVERIFY(!card.isNull());
        // The middle of badge "10" and the question card's centre: both covered by the answer card.
        for (const QPoint at : {QPoint(414, 416), QPoint(630, 300)}) {
            const QColor seen = shown.pixelColor(at);
            // The card's corner lies at (254, 185) in the window, so the window point (414, 416)
            // is the picture's own point (160, 231), and (630, 300) is (376, 115).
            const QColor expected = card.pixelColor(at - QPoint(254, 185));
            const int distance = qMax(qAbs(seen.red() - expected.red()),
                                      qMax(qAbs(seen.green() - expected.green()), qAbs(seen.blue() - expected.blue())));
            QVERIFY2(distance <= 12, qPrintable(QStringLiteral("saw %1, card %2").arg(seen.name(), expected.name())));
        }
    }

    void escapeClosesTheScreenAndItsConnection() {
        F f;
        f.open({});
        // The window will delete itself on closing, so the fixture must give up its ownership
        // first; otherwise it would be deleted a second time.
        主窗口* w = f.window.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Checked while the window is open, so that the 0 at the end means a connection closed and
        // not one that was never there.
        QCOMPARE(openDescriptorsOf(f.databasePath), 1);
        QPointer<QWidget> guard(w);
        QTest::keyClick(w, Qt::Key_Escape);
        // The deletion after closing is deferred to the event loop, which this wait keeps running
        // until the pointer turns null.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(openDescriptorsOf(f.databasePath), 0); // its connection went with it
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
