// "录分" on the contest screen: the scoreboard opens modal and without a parent, works on the contest
// screen's connection, and leaves the screen as it was when it closes.
#include "contest/MainWindow.h"
#include "core/GlobalState.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalWindow.h"
#include "scoreboard/ScoreboardWindow.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

class ScoreboardOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheScreensConnection() {
        ProgramStateGuard state;
        QTemporaryDir work;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        const QString path = makeTestDatabase(
            work.path(), {QStringLiteral("insert into 分数 (选手, 分数) values ('甲', 100), ('乙', 100), ('丙', 100)"),
                          insertQuestion({.type = "必答题", .title = "题", .answer = "答"})});
        QList<platform::MessageRecord> messages;
        platform::setMessageHandler([&](const platform::MessageRecord& m) { messages << m; });

        主窗口 screen;
        screen.选必答题();
        const QString countLine = screen.透明标签6->caption();

        // Every statement of the board shows up on the screen's connection.
        int statements = 0;
        sqlite3_trace_v2(
            screen.数据库连接1.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* counter, void*, void*) {
                ++*static_cast<int*>(counter);
                return 0;
            },
            &statements);

        bool opened = false;
        platform::setModalHandler([&](QWidget* window) {
            auto* board = dynamic_cast<计分窗口*>(window);
            QVERIFY(board);
            opened = true;
            QCOMPARE(board->parentWidget(), nullptr);
            QCOMPARE(board->windowModality(), Qt::ApplicationModal);
            QCOMPARE(队伍数, 3);
            QCOMPARE(board->nameLabel(2)->caption(), QStringLiteral("乙"));
            QVERIFY(!board->plusButton(3)->isHidden());
            board->plusButton(2)->click();
            QPointer<QWidget> guard(board);
            board->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(board));
            QTest::keyClick(board, Qt::Key_Escape);
            QTRY_VERIFY(guard.isNull() || !guard->isVisible());
        });
        screen.超级按钮5->click();
        QVERIFY(opened);
        // How many statements a read takes is the record set's business; that they ran here is the point.
        QVERIFY(statements > 0);
        QCOMPARE(queryRows(path, QStringLiteral("select 分数 from 分数 order by id")),
                 (QStringList{"100", "110", "100"}));
        QCOMPARE(screen.透明标签6->caption(), countLine);
        QVERIFY(messages.isEmpty());
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(ScoreboardOpenerTest)
#include "tst_scoreboard_opener.moc"
