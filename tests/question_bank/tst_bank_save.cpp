// The save of the question grid into 题库: every data row stored as it stands, then the restart
// convention; and a save that fails, which changes nothing and keeps the window open.
#include "tests/question_bank/BankFixture.h"

#include <QTest>

namespace {
using F = BankFixture;

const QStringList kOldBank{F::question("必答题", "旧一"), F::question("抢答题", "旧二", "答", "20", "", "1")};
} // namespace

class BankSaveTest : public QObject {
    Q_OBJECT

private slots:
    void save_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("stored");
        QTest::addRow("no data rows: the bank ends empty") << QStringList{} << QStringList{};
        QTest::addRow("rows in grid order, column 0 not stored")
            << QStringList{"9|风险题|丙|c|60|30|0", "1|必答题|甲|a|30||0"}
            << QStringList{"风险题|丙|c|60|30|0", "必答题|甲|a|30||0"};
        QTest::addRow("a blank row: six empty texts") << QStringList{"||||||"} << QStringList{"|||||"};
        QTest::addRow("the appended row with its flag 0") << QStringList{"||||||0"} << QStringList{"|||||0"};
        QTest::addRow("quotes stored exactly, one row each")
            << QStringList{"1|必答题|It's|'); delete from 题库; --|30||0", "2|必答题|\"双\"|''|30||0"}
            << QStringList{"必答题|It's|'); delete from 题库; --|30||0", "必答题|\"双\"|''|30||0"};
        QTest::addRow("a drawn flag of 1 stays 1")
            << QStringList{"1|必答题|甲|a|30||1"} << QStringList{"必答题|甲|a|30||1"};
        QTest::addRow("values outside the domains kept")
            << QStringList{"1|必答题 |甲| a |三十|15|2"} << QStringList{"必答题 |甲| a |三十|15|2"};
    }
    void save() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, stored);
        F f;
        题库维护窗口& w = f.open(kOldBank);
        f.contestScreen->show();
        w.show();
        f.setGridRows(rows);
        w.高级表格1->setCell(0, 1, QStringLiteral("不存")); // row 0 is never stored
        w.按钮2->click();
        QCOMPARE(f.bank(), stored);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("保存成功，请重新启动软件"));
        QCOMPARE(f.messages[0].title, QString());
        // Then this window closes, and the contest screen, which ends the program.
        QVERIFY(!w.isVisible());
        QCOMPARE(f.contestScreen->closes, 1);
        QVERIFY(!f.contestScreen->isVisible());
    }

    void savedBankIsReadBack() {
        F f;
        题库维护窗口& w = f.open(kOldBank);
        f.setGridRows({"1|必答题|It's|a|30||0", "2||||||0"});
        QVERIFY(w.写回题库());
        f.openOnWhatIsThere(); // the next opening, as after the restart
        QCOMPARE(f.gridRows(), (QStringList{"1|必答题|It's|a|30||0", "2||||||0"}));
    }

    void failingSave_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("reason");
        QTest::addRow("an insert refused") << "create trigger refuse before insert on 题库 when new.题目 = '坏' "
                                              "begin select raise(abort, '不收这道题'); end"
                                           << "不收这道题";
        QTest::addRow("the delete refused") << "create trigger refuse before delete on 题库 "
                                               "begin select raise(abort, '不许删除'); end"
                                            << "不许删除";
    }
    void failingSave() {
        QFETCH(QString, trigger);
        QFETCH(QString, reason);
        F f;
        题库维护窗口& w = f.open(QStringList(kOldBank) << trigger);
        f.contestScreen->show();
        w.show();
        const QStringList before = f.bank();
        f.setGridRows({"1|必答题|好|a|30||0", "2|必答题|坏|b|30||0", "3|必答题|好二|c|30||0"});
        const QStringList grid = f.gridRows();
        w.按钮2->click();
        // Nothing of the delete or the inserts stays: the bank is as it was.
        QCOMPARE(f.bank(), before);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QVERIFY2(f.messages[0].text.contains(reason), qPrintable(f.messages[0].text));
        // The window stays with the grid as it was, and the program goes on.
        QVERIFY(w.isVisible());
        QCOMPARE(f.gridRows(), grid);
        QCOMPARE(f.contestScreen->closes, 0);

        // Once the cause is gone, the same grid saves.
        QVERIFY(f.execute(QStringLiteral("drop trigger refuse")));
        f.messages.clear();
        w.按钮2->click();
        QCOMPARE(f.bank().size(), 3);
        QCOMPARE(f.messages.value(0).text, QStringLiteral("保存成功，请重新启动软件"));
    }
};

QTEST_MAIN(BankSaveTest)
#include "tst_bank_save.moc"
