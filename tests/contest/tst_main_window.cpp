// The contest screen driven through its handlers: start state, type and value buttons, the draw, the
// countdown, the answer reveal and the cover window.
#include "ContestFixture.h"
#include "Conversions.h"
#include "CoverWindow.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QTest>

namespace {
using F = ContestFixture;

QStringList sampleBank() {
    return {F::question("必答题", "必1"),
            F::question("必答题", "必2"),
            F::question("必答题", "必3"),
            F::question("必答题", "必旧", "30", "", "1"),
            F::question("抢答题", "抢1"),
            F::question("风险题", "险10", "45", "10"),
            F::question("风险题", "险20a", "45", "20"),
            F::question("风险题", "险20b", "45", "20"),
            F::question("风险题", "险30", "45", "30"),
            F::question("风险题", "险15", "45", "15")};
}

// How many files this process holds open on `path`, as the system sees them.
int openDescriptorsOf(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == target)
            ++count;
    return count;
}

QString line(int n) {
    return QStringLiteral("题库中还有%1道该未抽过的该类型题").arg(n);
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        QFile::remove(F::besideProgram("font.ini"));
        QFile::remove(F::besideProgram("screen.jpg"));
        QFile::remove(F::besideProgram("banner.jpg"));
    }

    void startState() {
        F f;
        主窗口& w = f.open(sampleBank());
        QVERIFY(f.messages.isEmpty());
        for (const char* hidden :
             {"图片框1", "图片框2", "图片框3", "分值按钮1", "分值按钮2", "分值按钮3", "答案背景", "透明标签5"})
            QVERIFY2(w.unit(hidden)->isHidden(), hidden);
        for (const char* shown :
             {"问题背景", "透明标签2", "图片框", "图片框4", "透明标签3", "超级按钮1", "超级按钮8", "图片框7"})
            QVERIFY2(!w.unit(shown)->isHidden(), shown);
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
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
        platform::setScreenWidthForTesting(screen);
        主窗口& w = f.open({});
        QCOMPARE(w.pos(), QPoint(left, 0));
    }

    void fontSizesFromSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("questionPixels");
        QTest::addColumn<int>("answerPixels");
        QTest::addRow("30 and 40") << QByteArray("[myset]\nq=30\na=40\nmax=400\n") << 40 << 53;
        QTest::addRow("missing file: stored sizes") << QByteArray() << 35 << 51;
        QTest::addRow("zero or text: stored sizes") << QByteArray("[myset]\nq=0\na=大\n") << 35 << 51;
        QTest::addRow("150 and 60: large, and still as asked") << QByteArray("[myset]\nq=150\na=60\n") << 200 << 80;
    }
    void fontSizesFromSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(int, questionPixels);
        QFETCH(int, answerPixels);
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
        for (platform::TransparentLabel* label : {w.透明标签2, w.透明标签5}) {
            const qreal line = QFontMetricsF(label->drawnFont()).height();
            QVERIFY2(line <= label->height() + 1 && line >= label->height() * 0.9, qPrintable(QString::number(line)));
        }
        // Drawn, one character fills most of the card's height.
        w.透明标签2->setCaption(QStringLiteral("题"));
        const QImage drawn = w.grab(QRect(w.透明标签2->mapTo(&w, QPoint(0, 0)), w.透明标签2->size())).toImage();
        int inkRows = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < drawn.width() && !ink; ++x)
                ink = qGray(drawn.pixel(x, y)) < 60;
            inkRows += ink ? 1 : 0;
        }
        QVERIFY2(inkRows > drawn.height() / 2, qPrintable(QString::number(inkRows)));
    }

    void missingDatabaseIsReportedOnceTheStartHasFinished() {
        F f;
        f.window = std::make_unique<主窗口>(); // no data.mdb in the working folder
        QVERIFY(f.messages.isEmpty());         // not from inside the start handler
        QCoreApplication::processEvents();
        const QString path = QDir(f.workDir.path()).filePath("data.mdb");
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(f.messages[0].text, QStringLiteral("无法打开数据库文件：") + path + QStringLiteral("\n文件不存在。"));
        QVERIFY(!QFile::exists(path));
        // The screen goes on, and a count says why it finds nothing.
        f.window->选必答题();
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text,
                 QStringLiteral("无法从数据库文件读取题目：") + path + QStringLiteral("\n数据库文件没有打开。"));
        QCOMPARE(当前题型, QStringLiteral("必答题"));
    }

    void typeAndValueButtons_data() {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("visibleBadges");
        QTest::addColumn<QString>("ruleStart");
        const QString noneLeft = QStringLiteral("无未抽过的该类型题，请添加！");
        QTest::addRow("必答题") << QStringList{"必答"} << line(3) << ""
                                << "必答题" << 0 << ""
                                << "当前题型为必答题";
        QTest::addRow("抢答题") << QStringList{"抢答"} << line(1) << ""
                                << "抢答题" << 0 << ""
                                << "当前题型为抢答题";
        QTest::addRow("风险题 counts every value") << QStringList{"风险"} << line(5) << ""
                                                   << "" << 0 << "123"
                                                   << "当前题型为风险题";
        QTest::addRow("value 20") << QStringList{"风险", "20"} << line(2) << ""
                                  << "风险题" << 20 << "2"
                                  << "当前题型为风险题";
        QTest::addRow("风险题 after 必答题 keeps the type") << QStringList{"必答", "风险"} << line(5) << ""
                                                            << "必答题" << 0 << "123"
                                                            << "当前题型为风险题";
        QTest::addRow("value without 风险题 keeps the rule line") << QStringList{"必答", "10"} << line(1) << ""
                                                                  << "风险题" << 10 << "1"
                                                                  << "当前题型为必答题";
        QTest::addRow("value with none left")
            << QStringList{"必答", "30", "出题", "30"} << QString() << noneLeft << "风险题" << 30 << "3"
            << "当前题型为必答题";
        QTest::addRow("抢答题 with none left")
            << QStringList{"抢答", "出题", "抢答"} << QString() << noneLeft << "抢答题" << 0 << ""
            << "当前题型为抢答题";
    }
    void typeAndValueButtons() {
        QFETCH(QStringList, presses);
        QFETCH(QString, countLine);
        QFETCH(QString, message);
        QFETCH(QString, type);
        QFETCH(int, value);
        QFETCH(QString, visibleBadges);
        QFETCH(QString, ruleStart);
        F f;
        主窗口& w = f.open(sampleBank());
        for (const QString& press : presses) {
            if (press == "必答")
                w.选必答题();
            else if (press == "抢答")
                w.选抢答题();
            else if (press == "风险")
                w.选风险题();
            else if (press == "10")
                w.选10分风险题();
            else if (press == "20")
                w.选20分风险题();
            else if (press == "30")
                w.选30分风险题();
            else if (press == "出题")
                w.随机出题();
            else
                QFAIL(qPrintable(press));
        }
        QCOMPARE(w.透明标签6->caption(), countLine);
        QStringList shown;
        for (const platform::MessageRecord& m : f.messages)
            shown << m.title + QLatin1Char(':') + m.text;
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{QStringLiteral("错误:") + message});
        QCOMPARE(当前题型, type);
        QCOMPARE(风险分值, value);
        QString badges;
        for (int k = 1; k <= 3; ++k)
            if (!w.unit(QStringLiteral("分值按钮%1").arg(k))->isHidden())
                badges += QString::number(k);
        QCOMPARE(badges, visibleBadges);
        QVERIFY(w.透明标签7->caption().startsWith(ruleStart));
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        QCOMPARE(w.时钟1.interval(), 0);
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());
        QVERIFY(!w.记录集1.isOpen());
    }

    void noneLeftShowsMessageAndStillSetsType() {
        F f;
        主窗口& w = f.open({F::question("抢答题", "x")});
        w.透明标签6->setCaption(QStringLiteral("earlier"));
        w.选必答题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("无未抽过的该类型题，请添加！"));
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(w.透明标签6->caption(), QString());
        QCOMPARE(当前题型, QStringLiteral("必答题"));
        w.随机出题();
        QCOMPARE(f.messages.size(), 2);
    }

    void typeButtonClearsTheStage() {
        F f;
        主窗口& w = f.open(sampleBank());
        w.选必答题();
        w.随机出题();
        QVERIFY(!w.透明标签2->caption().isEmpty());
        w.选必答题();
        QCOMPARE(w.透明标签2->caption(), QString());
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        QCOMPARE(w.透明标签2->版式开关1, 1);
        QCOMPARE(w.透明标签2->版式开关2, 0);
        QCOMPARE(w.透明标签2->版式开关3, 1);
        QCOMPARE(w.透明标签6->caption(), line(2));
        // A risk button hides the question label, and it stays hidden after a type button until a draw.
        w.选风险题();
        QVERIFY(w.透明标签2->isHidden());
        w.选抢答题();
        QVERIFY(w.透明标签2->isHidden());
        w.随机出题();
        QVERIFY(!w.透明标签2->isHidden());
    }

    void drawsEveryUndrawnQuestionOnce() {
        F f;
        主窗口& w = f.open(sampleBank());
        w.选必答题();
        QStringList shown;
        for (int remaining : {2, 1, 0}) {
            w.随机出题();
            QCOMPARE(w.透明标签6->caption(), line(remaining));
            shown << w.透明标签2->caption();
            QCOMPARE(w.透明标签3->caption(), QStringLiteral("30"));
            QCOMPARE(w.透明标签5->caption(), shown.last() + QStringLiteral("的答案"));
            QVERIFY(w.透明标签5->isHidden());
            QCOMPARE(w.时钟1.interval(), 0);
            QCOMPARE(f.drawnTitles().size(), shown.size() + 1); // the mark is in the table at once
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{"必1", "必2", "必3"}));
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w.透明标签2->版式开关1, 0);
        QCOMPARE(w.透明标签2->版式开关2, 1);
        QCOMPARE(w.透明标签2->版式开关3, 0);

        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("无未抽过的该类型题，请添加！"));
        QCOMPARE(w.透明标签6->caption(), line(0)); // kept from the last draw
        QCOMPARE(f.drawnTitles().size(), 4);
        // The screen's own count agrees with the table.
        w.选必答题();
        QCOMPARE(w.透明标签6->caption(), QString());
    }

    void pickIsUniformOverTheFilteredRows() {
        F f;
        主窗口& w = f.open(sampleBank());
        QList<QPair<int, int>> bounds;
        platform::setRandomForTesting([&](int low, int high) {
            bounds << qMakePair(low, high);
            return high; // the last candidate
        });
        w.选20分风险题();
        w.随机出题();
        QCOMPARE(bounds, (QList<QPair<int, int>>{{0, 1}}));
        QCOMPARE(w.透明标签2->caption(), QStringLiteral("险20b"));
        w.随机出题();
        QCOMPARE(bounds.last(), qMakePair(0, 0));
        QCOMPARE(w.透明标签2->caption(), QStringLiteral("险20a"));
        QCOMPARE(f.drawnTitles(), (QStringList{"必旧", "险20a", "险20b"}));
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
    }

    void drawBeforeAnyTypeShowsMessage() {
        F f;
        主窗口& w = f.open(sampleBank());
        w.选风险题(); // shows the badges but chooses no type
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.drawnTitles(), QStringList{"必旧"});
        QVERIFY(w.分值按钮1->isHidden());
        QVERIFY(!w.透明标签2->isHidden());
    }

    void riskAfterCompulsoryDrawsCompulsory() {
        F f;
        主窗口& w = f.open(sampleBank());
        w.选必答题();
        w.选风险题();
        w.随机出题();
        QVERIFY(w.透明标签2->caption().startsWith(QStringLiteral("必")));
        QVERIFY(w.分值按钮2->isHidden());
    }

    void countdown_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("stopsByItself");
        QTest::addRow("30") << "30" << QStringList{"29", "28"} << true;
        QTest::addRow("5.0") << "5.0" << QStringList{"4", "3", "2", "1", "0"} << true;
        QTest::addRow("2.5 runs below zero") << "2.5" << QStringList{"1.5", "0.5", "-0.5", "-1.5"} << false;
        QTest::addRow("00") << "00" << QStringList{"-1", "-2"} << false;
        QTest::addRow("-3") << "-3" << QStringList{"-4", "-5"} << false;
        QTest::addRow("empty") << "" << QStringList{"-1"} << false;
    }
    void countdown() {
        QFETCH(QString, limit);
        QFETCH(QStringList, ticks);
        QFETCH(bool, stopsByItself);
        F f;
        主窗口& w = f.open({F::question("必答题", "q", limit)});
        w.选必答题();
        w.随机出题();
        QCOMPARE(w.透明标签3->caption(), limit);
        w.开始计时();
        QCOMPARE(w.时钟1.interval(), 1000);
        for (const QString& expected : ticks) {
            w.倒计时();
            QCOMPARE(w.透明标签3->caption(), expected);
            if (expected != QStringLiteral("0")) {
                QCOMPARE(w.时钟1.interval(), 1000);
                w.开始计时(); // pressing again never stops a running count
                QCOMPARE(w.时钟1.interval(), 1000);
            }
        }
        if (stopsByItself) {
            while (w.透明标签3->caption() != QStringLiteral("0"))
                w.倒计时();
            QCOMPARE(w.时钟1.interval(), 0);
            w.开始计时();
            QCOMPARE(w.时钟1.interval(), 0);
        } else {
            QCOMPARE(w.时钟1.interval(), 1000);
            w.选10分风险题(); // only a type, value or draw command stops it
            QCOMPARE(w.时钟1.interval(), 0);
            QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        }
    }

    void drawThatFindsNothingStopsTheCount() {
        F f;
        主窗口& w = f.open({F::question("必答题", "q", "10")});
        w.选必答题();
        w.随机出题();
        w.开始计时();
        w.倒计时();
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(w.时钟1.interval(), 0);
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("9"));
    }

    void timerStartsNothingOnZero() {
        F f;
        主窗口& w = f.open({});
        w.开始计时();
        QCOMPARE(w.时钟1.interval(), 0);
    }

    void repeatedStartKeepsThePeriod() {
        platform::IntervalTimer timer;
        timer.setInterval(1000);
        QTest::qWait(250);
        timer.setInterval(1000);
        QVERIFY(timer.remainingTime() <= 800);
        timer.setInterval(0);
        QCOMPARE(timer.remainingTime(), -1);
    }

    void reveal() {
        F f;
        主窗口& w = f.open(sampleBank());
        w.显隐答案(); // before any draw: the card with an empty answer
        QVERIFY(!w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        QCOMPARE(w.透明标签5->caption(), QString());
        w.显隐答案();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());

        w.选风险题();
        w.选20分风险题();
        w.随机出题();
        w.开始计时();
        w.显隐答案();
        QVERIFY(!w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        QCOMPARE(w.时钟1.interval(), 1000); // the count goes on
        // Each switches from its own state.
        w.透明标签5->hide();
        w.显隐答案();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        // A value button hides both together.
        w.选20分风险题();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());
        w.显隐答案();
        QVERIFY(w.分值按钮2->isHidden());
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
            QPointer<QWidget> guard(cover);
            cover->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(cover));
            QTest::keyClick(cover, Qt::Key_Escape);
            QTRY_VERIFY(guard.isNull() || !guard->isVisible());
        });
        w.播放封面();
        QVERIFY(opened);
        QCOMPARE(w.透明标签7->caption(), QStringLiteral("kept"));
    }

    void renderedScreenShowsItsColours_data() {
        // Points of the window as drawn, and the colour that must stand there.
        QTest::addColumn<QPoint>("at");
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
        const int distance = qMax(qAbs(seen.red() - colour.red()),
                                  qMax(qAbs(seen.green() - colour.green()), qAbs(seen.blue() - colour.blue())));
        QVERIFY2(distance <= 12, qPrintable(QStringLiteral("saw %1").arg(seen.name())));
    }

    void answerCardLiesOverQuestionAndBadges() {
        F f;
        主窗口& w = f.open({});
        w.选风险题();
        w.显隐答案();
        const QImage shown = w.grab().toImage();
        const QImage card(QStringLiteral(":/pictures/contest/answer_card.jpg"));
        QVERIFY(!card.isNull());
        // The middle of badge "10" and the question card's centre: both covered by the answer card.
        for (const QPoint at : {QPoint(414, 416), QPoint(630, 300)}) {
            const QColor seen = shown.pixelColor(at);
            const QColor expected = card.pixelColor(at - QPoint(254, 185));
            const int distance = qMax(qAbs(seen.red() - expected.red()),
                                      qMax(qAbs(seen.green() - expected.green()), qAbs(seen.blue() - expected.blue())));
            QVERIFY2(distance <= 12, qPrintable(QStringLiteral("saw %1, card %2").arg(seen.name(), expected.name())));
        }
    }

    void escapeClosesTheScreenAndItsConnection() {
        F f;
        f.open({});
        主窗口* w = f.window.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(openDescriptorsOf(f.databasePath), 1);
        QPointer<QWidget> guard(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(openDescriptorsOf(f.databasePath), 0); // its connection went with it
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
