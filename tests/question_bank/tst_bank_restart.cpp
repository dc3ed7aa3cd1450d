// The question bank window inside the real program on a real X server: opened from the contest screen,
// closed by Esc with the program going on, and saved, which closes the contest screen from inside the
// window's modal loop and ends the process with exit code 0 and no window left.
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/RealProgram.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/X11TestSupport.h"

#include <QTest>

namespace {
// Positions in the client areas: the contest screen's "题库", the bank window's two lower buttons.
const QPoint kBankButton(23 + 45, 684 + 20);
const QPoint kResetButton(392 + 60, 503 + 20);
const QPoint kSaveButton(190 + 60, 503 + 20);

bool execute(const QString& path, const QString& sql) {
    return OtherProgramHoldingTheFile(path).exec(sql);
}
} // namespace

class BankRestartTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("BankRestartTest"); }

private:
    RealProgram program_;

    QString database() const { return program_.filePath(QStringLiteral("data.mdb")); }
    QString openBankWindow() {
        const QStringList before = program_.visibleWindows();
        RealProgram::click(program_.mainWindow(), kBankButton);
        return program_.newWindow(before);
    }

private slots:
    void initTestCase() {
        QVERIFY(program_.addSamples({"data.mdb"}));
        QVERIFY(execute(database(), QStringLiteral("update 题库 set 是否抽过='1' where 编号 in (1, 3)")));
        QCOMPARE(queryRows(database(), QStringLiteral("select count(*) from 题库 where 是否抽过='1'")),
                 QStringList{"2"});
        QVERIFY(program_.start());
    }

    void escapeClosesTheWindowAndTheProgramGoesOn() {
        const QString bank = openBankWindow();
        QVERIFY(!bank.isEmpty());
        QCOMPARE(RealProgram::title(bank), QStringLiteral("题库维护"));
        RealProgram::pressKeysIn(bank, {"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program_.visibleWindows(), QStringList{program_.mainWindow()}, 10000);
        QVERIFY(program_.isRunning());
    }

    void saveEndsTheProgram() {
        const QStringList before =
            queryRows(database(), QStringLiteral("select 类型,题目,答案,限时,分值 from 题库 order by 编号"));
        const QString bank = openBankWindow();
        QVERIFY(!bank.isEmpty());
        RealProgram::click(bank, kResetButton);
        RealProgram::click(bank, kSaveButton);
        const QString message = program_.newWindow({program_.mainWindow(), bank});
        QVERIFY(!message.isEmpty());
        RealProgram::pressKeysIn(message, {"Return"});

        QVERIFY(program_.waitForExit());
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
        QVERIFY(program_.visibleWindows().isEmpty());
        // The bank was saved whole, with every drawn flag reset.
        QCOMPARE(queryRows(database(), QStringLiteral("select 类型,题目,答案,限时,分值 from 题库 order by 编号")),
                 before);
        QCOMPARE(queryRows(database(), QStringLiteral("select count(*) from 题库 where 是否抽过<>'0'")),
                 QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(BankRestartTest)
#include "tst_bank_restart.moc"
