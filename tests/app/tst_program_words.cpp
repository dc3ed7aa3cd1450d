// The real program on an X server, as the operator sees its boxes and dialogs: under an English (C) desktop
// Qt's file dialog speaks Chinese, and the "错误" box that a window raises while it is built comes once the
// window is on the screen, centred on it.
#include "tests/support/RealProgram.h"
#include "tests/support/X11TestSupport.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

namespace {
// Positions in the client areas: the contest screen's "录分", "题库" and "设置"; the bank window's "导  入".
const QPoint kScoreboardButton(127 + 45, 630 + 20);
const QPoint kBankButton(23 + 45, 684 + 20);
const QPoint kSettingsButton(127 + 45, 684 + 20);
const QPoint kImportButton(608 + 44, 14 + 20);

const QString kErrorTitle = QStringLiteral("错误");

// A run of the program under the C locale, with every other language setting gone.
void inEnglish(RealProgram& program) {
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        program.environment().remove(QString::fromLatin1(name));
    program.environment().insert(QStringLiteral("LANG"), QStringLiteral("C"));
    program.environment().insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
}

// The program's windows beside `before` once a "错误" box is among them: the box, and the others in the
// order X lists them. Empty when no box came in the time.
struct Arrival {
    QString box;
    QStringList others;
};
Arrival boxArrives(const RealProgram& program, const QStringList& before) {
    for (QDeadlineTimer deadline(15000); !deadline.hasExpired(); QThread::msleep(50)) {
        Arrival arrival;
        for (const QString& window : program.visibleWindows()) {
            if (before.contains(window))
                continue;
            if (RealProgram::title(window) == kErrorTitle)
                arrival.box = window;
            else
                arrival.others << window;
        }
        if (!arrival.box.isEmpty())
            return arrival;
    }
    return {};
}

// Whether the box's centre lies on the window's, give or take the pixel that halving an odd size loses.
bool centredOn(const QString& box, const QString& window) {
    const QRect b = RealProgram::geometry(box);
    const QRect w = RealProgram::geometry(window);
    const QPoint offset =
        (b.topLeft() + QPoint(b.width() / 2, b.height() / 2)) - (w.topLeft() + QPoint(w.width() / 2, w.height() / 2));
    if (b.isEmpty() || w.isEmpty() || offset.manhattanLength() > 2) {
        qWarning("box %d,%d %dx%d, window %d,%d %dx%d", b.x(), b.y(), b.width(), b.height(), w.x(), w.y(), w.width(),
                 w.height());
        return false;
    }
    return true;
}
} // namespace

class ProgramWordsTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("ProgramWordsTest"); }

private slots:
    void theFileDialogSpeaksChineseOnAnEnglishDesktop() {
        RealProgram program;
        QVERIFY(program.addSamples({"data.mdb"}));
        inEnglish(program);
        QVERIFY(program.start());
        RealProgram::click(program.mainWindow(), kBankButton);
        const QString bank = program.newWindow({program.mainWindow()});
        QVERIFY(!bank.isEmpty());
        RealProgram::click(bank, kImportButton);
        const QString dialog = program.newWindow({program.mainWindow(), bank});
        QVERIFY(!dialog.isEmpty());
        QCOMPARE(RealProgram::title(dialog), QStringLiteral("打开"));
        RealProgram::pressKeysIn(dialog, {"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), (QStringList{program.mainWindow(), bank}), 10000);
        RealProgram::pressKeysIn(bank, {"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), QStringList{program.mainWindow()}, 10000);
    }

    // Without data.mdb every window that opens it says so as it starts.
    void eachWindowsStartBoxComesOverIt() {
        RealProgram program;
        QVERIFY(program.start());
        const Arrival start = boxArrives(program, {});
        QVERIFY(!start.box.isEmpty());
        QCOMPARE(start.others, QStringList{program.mainWindow()});
        QVERIFY(centredOn(start.box, program.mainWindow()));
        RealProgram::pressKeysIn(start.box, {"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), QStringList{program.mainWindow()}, 10000);

        for (const QPoint& opener : {kScoreboardButton, kBankButton, kSettingsButton}) {
            RealProgram::click(program.mainWindow(), opener);
            const Arrival arrival = boxArrives(program, {program.mainWindow()});
            QVERIFY(!arrival.box.isEmpty());
            // The window is on the screen by the time its box is.
            QCOMPARE(arrival.others.size(), 1);
            const QString window = arrival.others.first();
            QVERIFY(centredOn(arrival.box, window));
            RealProgram::pressKeysIn(arrival.box, {"Return"});
            QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), (QStringList{program.mainWindow(), window}), 10000);
            RealProgram::pressKeysIn(window, {"Escape"});
            QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), QStringList{program.mainWindow()}, 10000);
        }
    }
};

QTEST_GUILESS_MAIN(ProgramWordsTest)
#include "tst_program_words.moc"
