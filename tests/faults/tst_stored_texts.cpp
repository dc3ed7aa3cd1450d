// Texts that trip up programs which build SQL from pieces, split lines or count bytes: quotes, SQL, emoji,
// a very long question, blanks, line breaks inside a cell. Through the bank's save and the contestant save
// each is stored unchanged, one row per grid row or contestant line as a second connection sees it, and
// shown unchanged by the windows that read it back: the bank's grid, the contest screen's draw, the
// settings window's list and the scoreboard's names.
#include "contest/MainWindow.h"
#include "core/GlobalState.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/hotkeys/InProgramHotkeys.h"
#include "question_bank/BankWindow.h"
#include "scoreboard/ScoreboardWindow.h"
#include "settings/ContestantText.h"
#include "settings/SettingsWindow.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A working folder of its own with data.mdb, message boxes recorded instead of shown.
struct Folder {
    ProgramStateGuard state;
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    QString database;
    QList<platform::MessageRecord> messages;

    explicit Folder(const QStringList& statements) {
        QDir::setCurrent(dir.path());
        database = makeTestDatabase(dir.path(), statements);
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages << m; });
        platform::setHotkeyServiceForTesting(std::make_unique<platform::InProgramHotkeyService>());
    }
    ~Folder() { QDir::setCurrent(previous); }
};

const QString kOther = QStringLiteral("另一道题");

} // namespace

class StoredTextsTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine"); // a contestant is one line of the list
        QTest::addRow("single and double quotes") << "It's \"甲\" ''" << true;
        QTest::addRow("SQL in single quotes") << "'); delete from 题库; --" << true;
        QTest::addRow("SQL in double quotes") << "\"); drop table 分数; --" << true;
        QTest::addRow("percent, underscore, backslash") << "100% _ \\n \\" << true;
        QTest::addRow("emoji, with a skin tone and a joiner") << "🏆 抢答 👍🏽 👨‍👩‍👧" << true;
        QTest::addRow("blanks before, inside and after") << "  红 队  " << true;
        QTest::addRow("10,000 characters") << QString(QStringLiteral("知识竞赛")).repeated(2500) << true;
        QTest::addRow("CR LF inside a cell") << "第一行\r\n第二行" << false;
        QTest::addRow("a lone LF and a tab inside a cell") << "第一行\n\t第二行" << false;
    }

    void bankSaveStoresAndShowsTheTextUnchanged_data() { texts_data(); }
    void bankSaveStoresAndShowsTheTextUnchanged() {
        QFETCH(QString, text);
        Folder folder({QStringLiteral("insert into 题库 (类型, 题目) values ('必答题', '旧题')")});
        {
            QWidget contestScreen;
            auto* w = new 题库维护窗口(&contestScreen, [&contestScreen] { contestScreen.close(); });
            高级表格* grid = w->高级表格1;
            grid->setRowCount(3);
            const QStringList first{"必答题", text, text, "30", text, "0"};
            const QStringList second{"抢答题", kOther, "答", "20", "", "0"};
            for (int c = 1; c <= 6; ++c) {
                grid->setCell(1, c, first[c - 1]);
                grid->setCell(2, c, second[c - 1]);
            }
            QVERIFY(w->写回题库());
        }
        QCOMPARE(folder.messages.size(), 0);
        // Exactly the two rows, each field as typed.
        const QStringList rows = queryRows(
            folder.database, QStringLiteral("select 类型,题目,答案,限时,分值,是否抽过 from 题库 order by 编号"));
        QCOMPARE(rows, (QStringList{QStringList{"必答题", text, text, "30", text, "0"}.join('|'),
                                    "抢答题|" + kOther + "|答|20||0"}));
        QCOMPARE(queryRows(folder.database, QStringLiteral("select count(*) from 题库 where 题目 = '旧题'")),
                 QStringList{"0"});

        // The bank window opened again shows it in its cells.
        {
            QWidget contestScreen;
            auto* w = new 题库维护窗口(&contestScreen, [&contestScreen] { contestScreen.close(); });
            QCOMPARE(w->高级表格1->rowCount(), 3);
            QCOMPARE(w->高级表格1->cell(1, 2), text);
            QCOMPARE(w->高级表格1->cell(1, 3), text);
            QCOMPARE(w->高级表格1->cell(1, 5), text);
            QCOMPARE(w->高级表格1->cell(2, 2), kOther);
        }

        // The contest screen draws it as the question, with its answer, and paints it.
        当前题型.clear();
        主窗口 screen;
        screen.选必答题();
        screen.随机出题();
        QCOMPARE(screen.透明标签2->caption(), text);
        QCOMPARE(screen.透明标签5->caption(), text);
        QVERIFY(!screen.grab().isNull());
        QCOMPARE(folder.messages.size(), 0);
        QCOMPARE(queryRows(folder.database, QStringLiteral("select 是否抽过 from 题库 order by 编号")),
                 (QStringList{"1", "0"}));
    }

    void contestantSaveStoresAndShowsTheNameUnchanged_data() { texts_data(); }
    void contestantSaveStoresAndShowsTheNameUnchanged() {
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        if (!oneLine)
            QSKIP("a contestant is one line of the list");
        Folder folder({QStringLiteral("insert into 分数 (选手, 分数) values ('旧队', 5)")});
        const QString list = QStringLiteral("前队\r\n") + text + QStringLiteral("\r\n后队");
        {
            参数设置窗口 w([] {});
            w.show();
            setMultiLineText(w.编辑框3, list);
            w.编辑框4->setText(QStringLiteral("100"));
            w.按钮7->click();
            QVERIFY(!w.isVisible()); // saved
        }
        QCOMPARE(folder.messages.size(), 0);
        QCOMPARE(queryRows(folder.database, QStringLiteral("select 选手, 分数 from 分数 order by id")),
                 (QStringList{"前队|100", text + "|100", "后队|100"}));

        // The settings window opened again lists it as it was typed.
        {
            参数设置窗口 w([] {});
            QCOMPARE(multiLineText(w.编辑框3), list);
        }

        // The scoreboard names the team with it, and paints it.
        队伍分数.reset();
        队伍名称.reset();
        数据库连接 screenConnection;
        QVERIFY(screenConnection.connect(folder.database, QString()));
        计分窗口 board(screenConnection);
        QCOMPARE(board.nameLabel(2)->caption(), text);
        QVERIFY(!board.grab().isNull());
        board.plusButton(2)->click();
        QCOMPARE(queryRows(folder.database, QStringLiteral("select 选手, 分数 from 分数 order by id")),
                 (QStringList{"前队|100", text + "|110", "后队|100"}));
        QCOMPARE(folder.messages.size(), 0);
    }
};

QTEST_MAIN(StoredTextsTest)
#include "tst_stored_texts.moc"
