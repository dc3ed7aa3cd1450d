// The contest screen on a database file that cannot serve it: missing, lacking a table or field,
// write-protected, or locked by another program's write. Each failure reaches the operator in a "错误" box
// that says what is wrong with which file, and none passes for an empty question bank.
#include "tests/contest/ContestFixture.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/ProgramActingMidRead.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
using F = ContestFixture;

QStringList bank() {
    return {F::question("必答题", "必1"), F::question("必答题", "必2"), F::question("必答题", "必3")};
}

const QString kLocked = QStringLiteral("数据库文件正被其他程序锁定（其他程序正在写入该文件）。");

QString readFailure(const QString& path, const QString& reason) {
    return QStringLiteral("无法从数据库文件读取题目：") + path + QLatin1Char('\n') + reason;
}

QString notMarked(const QString& path, const QString& reason) {
    return QStringLiteral("无法在题库中把此题标记为已抽过，它可能会被再次抽到。请检查数据库文件：") + path +
           QLatin1Char('\n') + reason;
}
} // namespace

class DatabaseFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void theStartSaysWhatIsWrongWithTheFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected"); // the box's text; "…" ends a text that goes on
        QTest::addRow("sound file") << "sound"
                                    << "";
        QTest::addRow("missing file") << "missing"
                                      << "无法打开数据库文件：%1\n文件不存在。";
        QTest::addRow("no table 题库") << "drop table 题库"
                                       << "无法打开数据库文件：%1\n数据库中缺少表“题库”。";
        QTest::addRow("no field 是否抽过") << "drop index 题库_类型_是否抽过; alter table 题库 drop column 是否抽过"
                                           << "无法打开数据库文件：%1\n表“题库”缺少字段“是否抽过”。";
        QTest::addRow("write-protected") << "read-only"
                                         << "数据库文件是只读的：%1\n…";
        QTest::addRow("locked by another program's write") << "locked"
                                                           << "数据库文件正被其他程序锁定：%1\n…";
    }
    void theStartSaysWhatIsWrongWithTheFile() {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        F f;
        const QString path = QDir(f.workDir.path()).filePath(QStringLiteral("data.mdb"));
        std::unique_ptr<OtherProgramHoldingTheFile> other;
        if (fixture != "missing")
            makeTestDatabase(f.workDir.path(),
                             fixture.startsWith("drop") || fixture.startsWith("alter") ? QStringList{fixture} : bank());
        if (fixture == "read-only")
            数据库连接::setReadOnlyOpenForTesting(true);
        if (fixture == "locked") {
            other = std::make_unique<OtherProgramHoldingTheFile>(path, OtherProgramHoldingTheFile::Lock::WholeFile);
            QVERIFY(other->held());
        }
        f.window = std::make_unique<主窗口>();
        QVERIFY(f.messages.isEmpty()); // not from inside the start handler
        f.window->show();              // the boxes come over the shown screen
        QCoreApplication::processEvents();
        if (expected.isEmpty()) {
            QCOMPARE(f.messages.size(), 0);
            return;
        }
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        expected = expected.arg(path);
        if (expected.endsWith(QStringLiteral("…")))
            QVERIFY2(f.messages[0].text.startsWith(expected.chopped(1)), qPrintable(f.messages[0].text));
        else
            QCOMPARE(f.messages[0].text, expected);
    }

    void aStatementThatFailsSaysWhyInsteadOfNoneLeft() {
        F f;
        主窗口& w = f.open(bank());
        w.选必答题();
        QCOMPARE(w.透明标签6->caption(), QStringLiteral("题库中还有3道该未抽过的该类型题"));
        // Another program takes the table away while the contest runs.
        OtherProgramHoldingTheFile other(f.databasePath);
        QVERIFY(other.exec("drop table 题库"));
        const QString reason = QStringLiteral("数据库中缺少表“题库”。");

        w.选必答题();
        QCOMPARE(w.透明标签6->caption(), QString());
        w.随机出题();
        w.选10分风险题();
        QCOMPARE(f.messages.size(), 3);
        for (const platform::MessageRecord& m : f.messages) {
            QCOMPARE(m.title, QStringLiteral("错误"));
            QCOMPARE(m.text, readFailure(f.databasePath, reason));
        }
        QCOMPARE(w.透明标签2->caption(), QString()); // nothing drawn
    }

    void aWriteProtectedFileDrawsButSaysTheMarkIsNotKept() {
        F f;
        数据库连接::setReadOnlyOpenForTesting(true);
        主窗口& w = f.open(bank());
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1); // the read-only warning of the start
        w.选必答题();
        w.随机出题();
        QVERIFY(w.透明标签2->caption().startsWith(QStringLiteral("必")));
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text, notMarked(f.databasePath, QStringLiteral("数据库文件是只读的，修改无法保存。")));
        QVERIFY(f.drawnTitles().isEmpty());
    }

    void aLockAtTheStartIsNoBrokenFile() {
        F f;
        const QString path = makeTestDatabase(f.workDir.path(), bank());
        f.databasePath = path;
        OtherProgramHoldingTheFile other(path, OtherProgramHoldingTheFile::Lock::WholeFile);
        QVERIFY(other.held());
        f.window = std::make_unique<主窗口>();
        主窗口& w = *f.window;
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(w.数据库连接1.isOpen());

        QElapsedTimer waited;
        waited.start();
        w.选必答题();
        // The press waits about a second for the lock, not the five that once froze the screen.
        QVERIFY2(waited.elapsed() < 2500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text, readFailure(path, kLocked));
        QCOMPARE(w.透明标签6->caption(), QString());

        // The other program lets go, and the contest goes on on the same connection.
        QVERIFY(other.exec("rollback"));
        w.选必答题();
        QCOMPARE(w.透明标签6->caption(), QStringLiteral("题库中还有3道该未抽过的该类型题"));
        w.随机出题();
        QCOMPARE(f.drawnTitles().size(), 1);
        QCOMPARE(f.messages.size(), 2);
    }

    // Another program empties the bank between the count of the draw and its pick: the box says what
    // happened in the operator's words.
    void aQuestionDeletedDuringTheDrawIsNamedInChinese() {
        F f;
        主窗口& w = f.open(bank());
        w.选必答题();
        OtherProgramHoldingTheFile other(f.databasePath);
        bool deleted = false;
        platform::setRandomForTesting([&](int low, int) {
            deleted = other.exec("delete from 题库");
            return low;
        });
        w.随机出题();
        QVERIFY(deleted);
        // Its fields could not be read: nothing was drawn, so no mark is missing either.
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text,
                 readFailure(f.databasePath,
                             QStringLiteral("没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。")));
    }

    // Another program takes the whole file just as the count or the drawn question's row is read, after the
    // statement opened: the box names the lock, never "none left" or a mark that was never due.
    void aReadAfterTheOpenThatFailsSaysWhy_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("moment");
        QTest::addRow("the type button's count") << "选必答题"
                                                 << "select count(*) from (";
        QTest::addRow("the draw's count") << "随机出题"
                                          << "select count(*) from (";
        QTest::addRow("the drawn question's row") << "随机出题"
                                                  << "select \"编号\", ";
    }
    void aReadAfterTheOpenThatFailsSaysWhy() {
        QFETCH(QString, command);
        QFETCH(QString, moment);
        F f;
        f.databasePath = makeTestDatabase(f.workDir.path(), bank());
        ProgramActingMidRead other(f.databasePath, moment, {QStringLiteral("begin exclusive")});
        f.window = std::make_unique<主窗口>();
        主窗口& w = *f.window;
        当前题型 = QStringLiteral("必答题");
        if (command == "选必答题")
            w.选必答题();
        else
            w.随机出题();
        QVERIFY(other.acted());
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(f.messages[0].text, readFailure(f.databasePath, kLocked));
        QCOMPARE(w.透明标签2->caption(), QString()); // nothing drawn
        other.release();
        QVERIFY(f.drawnTitles().isEmpty());
    }

    void aLockDuringTheContest() {
        F f;
        主窗口& w = f.open(bank());
        w.选必答题();
        OtherProgramHoldingTheFile other(f.databasePath);

        // A write under way elsewhere: the draw reads, but cannot keep its mark.
        QVERIFY(other.exec("begin immediate"));
        QVERIFY(other.exec("update 分数 set 分数 = 10"));
        w.随机出题();
        QVERIFY(w.透明标签2->caption().startsWith(QStringLiteral("必")));
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, notMarked(f.databasePath, kLocked));
        QVERIFY(other.exec("rollback"));

        // The other program holds the whole file: nothing is read, and the box says so.
        QVERIFY(other.exec("begin exclusive"));
        w.随机出题();
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages[1].text, readFailure(f.databasePath, kLocked));
        QVERIFY(other.exec("commit"));

        w.随机出题();
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.drawnTitles().size(), 1);
    }
};

QTEST_MAIN(DatabaseFailuresTest)
#include "tst_database_failures.moc"
