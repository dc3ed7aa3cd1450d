// The question bank window's grid in the real program on a real X server, with clicks and keys from outside:
// Ctrl+C, Ctrl+X and Ctrl+V, which are hotkeys of the contest screen, reach the grid while the bank window is
// active and run nothing behind it; a click on a row number takes the cursor to that row; the save stores
// what they did.
#include "tests/support/RealProgram.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/X11TestSupport.h"

#include <QTest>

namespace {
// Positions in the client areas: the contest screen's "题库", the bank window's "确       定". The grid lies at
// (6, 64) inside its frame; its number column is 40 pixels wide, its title row 24 high, every row 24 high.
const QPoint kBankButton(23 + 45, 684 + 20);
const QPoint kSaveButton(190 + 60, 503 + 20);
constexpr int kGridLeft = 6 + 1;
constexpr int kGridTop = 64 + 1;
// The centres of the question and answer columns, and of the row numbers.
constexpr int kQuestionX = kGridLeft + 40 + 80 + 260 / 2;
constexpr int kAnswerX = kGridLeft + 40 + 80 + 260 + 142 / 2;
constexpr int kRowNumberX = kGridLeft + 40 / 2;

QPoint cell(int x, int row) {
    return {x, kGridTop + 24 + (row - 1) * 24 + 12};
}

const QString kBank = QStringLiteral("select 类型,题目,答案,限时,分值,是否抽过 from 题库 order by 编号");
} // namespace

class BankGridKeysTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("BankGridKeysTest"); }

private slots:
    void clipboardKeysAndRowNumbersInTheRealProgram() {
        RealProgram program;
        QVERIFY(program.addSamples({"data.mdb"}));
        const QString database = program.filePath(QStringLiteral("data.mdb"));
        const QStringList before = queryRows(database, kBank);
        QVERIFY(before.size() > 6);
        QVERIFY(program.start());

        const QStringList contestOnly = program.visibleWindows();
        RealProgram::click(program.mainWindow(), kBankButton);
        const QString bank = program.newWindow(contestOnly);
        QVERIFY(!bank.isEmpty());

        // Row 1's question copied onto row 2's; row 3's answer cut and pasted onto row 4's.
        RealProgram::click(bank, cell(kQuestionX, 1));
        RealProgram::pressKeys({"ctrl+c"});
        RealProgram::click(bank, cell(kQuestionX, 2));
        RealProgram::pressKeys({"ctrl+v"});
        RealProgram::click(bank, cell(kAnswerX, 3));
        RealProgram::pressKeys({"ctrl+x"});
        RealProgram::click(bank, cell(kAnswerX, 4));
        RealProgram::pressKeys({"ctrl+v"});
        // The row number of row 5: the cursor goes there in the answer column, and typing replaces that answer.
        RealProgram::click(bank, QPoint(kRowNumberX, cell(kAnswerX, 5).y()));
        RealProgram::type(QStringLiteral("abc"));
        RealProgram::pressKeys({"Return"});

        // The keys drew no question, started no countdown and showed no answer behind the window: a draw
        // with no type chosen would have raised its "错误" box.
        QTest::qWait(500);
        QCOMPARE(program.visibleWindows().size(), contestOnly.size() + 1);

        const QStringList withBank = program.visibleWindows();
        RealProgram::click(bank, kSaveButton);
        const QString message = program.newWindow(withBank);
        QVERIFY(!message.isEmpty());
        RealProgram::pressKeysIn(message, {"Return"});
        QVERIFY(program.waitForExit());
        QCOMPARE(program.exitCode(), 0);

        const auto field = [&](int row, int f) { return before[row - 1].section(QLatin1Char('|'), f, f); };
        const auto with = [&](int row, int f, const QString& text) {
            QStringList fields = before[row - 1].split(QLatin1Char('|'));
            fields[f] = text;
            return fields.join(QLatin1Char('|'));
        };
        QStringList expected = before;
        expected[1] = with(2, 1, field(1, 1));
        expected[2] = with(3, 2, QString());
        expected[3] = with(4, 2, field(3, 2));
        expected[4] = with(5, 2, QStringLiteral("abc"));
        QCOMPARE(queryRows(database, kBank), expected);
    }
};

QTEST_GUILESS_MAIN(BankGridKeysTest)
#include "tst_bank_grid_keys.moc"
