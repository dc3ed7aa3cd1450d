// The program as a whole on a real X server: it starts its borderless 1024 x 768 window centred across the
// screen's width, its hotkeys work while another program has the focus, and Esc ends the process with
// exit code 0.
#include "tests/support/RealProgram.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/X11TestSupport.h"

#include <QTest>

#include <algorithm>

class ProgramTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("ProgramTest"); }

private:
    RealProgram program_;

    QStringList drawn() {
        return queryRows(program_.filePath(QStringLiteral("data.mdb")),
                         QStringLiteral("select 题目 from 题库 where 是否抽过='1'"));
    }

private slots:
    void initTestCase() {
        QVERIFY(program_.addSamples({"data.mdb"}));
        QVERIFY(program_.start());
    }

    void startsBorderlessCentredAtTheTop() {
        const int screenWidth = RealProgram::screenSize().width();
        QCOMPARE(RealProgram::geometry(program_.mainWindow()), QRect((screenWidth - 1024) / 2, 0, 1024, 768));
    }

    void theScreenTakesTheIconInEverySizeDrawn() {
        // The icon's pictures are read while the screen is shown, and set once they are read.
        const auto sorted = [](QList<QSize> sizes) {
            std::sort(sizes.begin(), sizes.end(),
                      [](const QSize& a, const QSize& b) { return a.width() * a.height() < b.width() * b.height(); });
            return sizes;
        };
        const QList<QSize> drawn = sorted(RealProgram::drawnIconSizes());
        QVERIFY(!drawn.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sorted(RealProgram::iconSizes(program_.mainWindow())), drawn, 10000);
    }

    void hotkeysReachItWhileAnotherProgramHasTheFocus() {
        FocusClient other;
        QVERIFY(other.start());
        RealProgram::pressKeys({"F1", "ctrl+c"}); // choose the compulsory questions and draw one
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), 1, 10000);

        const QStringList before = program_.visibleWindows();
        RealProgram::pressKeys({"F5"});
        QTRY_COMPARE_WITH_TIMEOUT(program_.visibleWindows().size(), before.size() + 1, 10000);
        // The cover takes the keyboard, so Esc closes it without a click.
        RealProgram::pressKeys({"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program_.visibleWindows(), before, 10000);
    }

    void aSecondCopySaysWhichKeysAnotherCopyHolds() {
        RealProgram second;
        QVERIFY(second.addSamples({"data.mdb"}));
        QVERIFY(second.start());
        // Its screen, and over it one box titled "错误" (the keys it could not have).
        const auto boxes = [&] {
            QStringList titled;
            for (const QString& window : second.visibleWindows())
                if (RealProgram::title(window) == QStringLiteral("错误"))
                    titled << window;
            return titled;
        };
        QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 15000);
        QVERIFY(second.kill());
        // The first copy still has its keys.
        const qsizetype before = drawn().size();
        FocusClient other;
        QVERIFY(other.start());
        RealProgram::pressKeys({"ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(drawn().size(), before + 1, 10000);
    }

    void escapeEndsWithExitCodeZero() {
        RealProgram::pressKeysIn(program_.mainWindow(), {"Escape"});
        QVERIFY(program_.waitForExit());
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
