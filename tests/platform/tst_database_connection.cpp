// The connection to the database file: what it refuses and why, in the operator's words, and the files it
// opens with a warning (write-protected, locked by another program's write).
#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Connects to the file, reads it, tries to mark its first question, and says how that went and what the
// connection warned of.
QString connectAndReport(const QString& path) {
    // The connection is declared before the record set bound to it, so it outlives the set: locals
    // are destroyed in reverse order.
    数据库连接 connection;
    // A refused connection does not end the function: the read is still tried, so the report has
    // the same shape however far things got.
    const bool connected = connection.connect(path, QString()).ok();
    记录集 set;
    set.bind(connection);
    const bool read = set.open(QStringLiteral("select * from 题库")).ok();
    bool wrote = false;
    // A failed count is taken as 0 rows. With an empty 题库 nothing is written either, so wrote=0
    // means a refused write only if the file has a question; the tests that look at this flag
    // insert one first.
    if (read && set.recordCount().valueOr(0) > 0)
        wrote = set.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")).ok();
    // Callers match this text exactly or by its start, so its form must not change alone. A
    // connection with nothing to warn of gives "connected=1 read=1 wrote=1" and a line break with
    // nothing after it. The warning is put in last, so a percent sign in its path is not taken for
    // a place to fill.
    return QStringLiteral("connected=%1 read=%2 wrote=%3\n%4")
        .arg(int(connected))
        .arg(int(read))
        .arg(int(wrote))
        .arg(platform::reasonForOperator(connection.warning()));
}

} // namespace

// The tests share one temporary folder, which goes away with the test object, and make their own
// database files in it. Another program's locks come from a second holder of the same file, and
// results are read back by path rather than through the connection under test.
class DatabaseConnectionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included. The
    // read-only test sets a static switch and does not clear it, while the test after it expects a
    // write to succeed, so program-wide state has to be put back here.
    void cleanup() { ProgramStateGuard::resetAll(); }

    // Success and warning are two separate answers: a connection can succeed and still carry a
    // warning, so a sound file has to be checked for both.
    void soundFileConnectsWithoutAWord() {
        const QString path = makeTestDatabase(dir_.path(), {});
        数据库连接 connection;
        QVERIFY(connection.connect(path, QString()));
        QVERIFY(connection.isOpen());
        QCOMPARE(connection.warning().code, platform::FailureCode::None);
    }

    // A row describes its file in one of three ways: bytes to write as they are, statements to run
    // on a good schema, or no file at all.
    void refusedFilesSayWhatIsWrong_data() {
        QTest::addColumn<QStringList>("statements"); // applied to a file of the program's schema
        QTest::addColumn<QByteArray>("contents");    // or the file's bytes instead
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");
        QTest::addRow("missing file") << QStringList() << QByteArray() << false << "文件不存在。";
        QTest::addRow("text, not a database")
            << QStringList() << QByteArray(200, 'x') << true << "该文件不是数据库文件，或已损坏。";
        QTest::addRow("no table 分数") << QStringList{"drop table 分数"} << QByteArray() << true
                                       << "数据库中缺少表“分数”。";
        QTest::addRow("neither table") << QStringList{"drop table 分数", "drop table 题库"} << QByteArray() << true
                                       << "数据库中缺少表“题库”、“分数”。";
        // SQLite will not drop a column that an index still uses, so the index goes first, in the
        // same string. The expected words name 分值 before 是否抽过 although they are dropped the other
        // way round: the order in the message does not come from the order of the changes.
        QTest::addRow("题库 without two fields")
            << QStringList{"drop index 题库_类型_是否抽过; alter table 题库 drop column 是否抽过",
                           "alter table 题库 drop column 分值"}
            << QByteArray() << true << "表“题库”缺少字段“分值”、“是否抽过”。";
        QTest::addRow("a field missing in each table")
            << QStringList{"alter table 题库 drop column 限时", "alter table 分数 drop column 选手"} << QByteArray()
            << true << "表“题库”缺少字段“限时”。\n表“分数”缺少字段“选手”。";
    }
    void refusedFilesSayWhatIsWrong() {
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, contents);
        QFETCH(bool, exists);
        QFETCH(QString, reason);
        // The rows reuse one file name, so what an earlier row left is removed first. Otherwise a
        // row that wants no file could find one.
        QString path = dir_.filePath(QStringLiteral("refused.mdb"));
        QFile::remove(path);
        // Bytes win over statements: the text row has both contents and exists set, and must not
        // get a real database. The file object closes at the end of this block, so the bytes are
        // written out before the connection looks at them.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        } else if (exists) {
            path = makeTestDatabase(dir_.path(), statements, QStringLiteral("refused.mdb"));
        }
        数据库连接 connection;
        const platform::Result<> connected = connection.connect(path, QString());
        QVERIFY(!connected);
        QVERIFY(!connection.isOpen());
        // The whole message is compared: the task's opening words, the path, a line break, then
        // the reason. For the missing file that is "无法打开数据库文件：", the path, and "文件不存在。" on the
        // next line.
        QCOMPARE(platform::messageForOperator(platform::DatabaseTask::Connect, path, connected.failure()),
                 QStringLiteral("无法打开数据库文件：") + path + QLatin1Char('\n') + reason);
        QCOMPARE(QFile::exists(path), exists); // never created
    }

    void writeProtectedFileConnectsWithAWarning() {
        // The inserted question gives the connection something to mark, and its '0' is what the
        // last line of the test reads back to show that the refused write changed nothing.
        const QString path = makeTestDatabase(dir_.path(), {QStringLiteral("insert into 题库 (是否抽过) values ('0')")},
                                              QStringLiteral("protected.mdb"));
        QString report;
        if (geteuid() == 0) {
            // Root writes whatever the file's mode says: run the connection as an unprivileged user, for whom
            // the file (owned by root, rw-r--r--) is write-protected.
            QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                           QFileDevice::ExeGroup));
            // The child is this same executable, started with the arguments that main() looks for.
            // It needs the folder's read and execute rights for others given above, because a
            // temporary folder is otherwise open to its owner alone.
            QProcess child;
            child.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                    QCoreApplication::applicationFilePath(), "--connect", path});
            // This is false when the child runs too long and also when it could not be started,
            // for example because setpriv is not installed.
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitCode(), 0);
            report = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        } else {
            // For an ordinary user it is enough to take away the owner's write right, so the
            // report can be made in this process.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            report = connectAndReport(path);
        }
        QVERIFY2(report.startsWith(QStringLiteral("connected=1 read=1 wrote=0\n")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("数据库文件是只读的：") + path), qPrintable(report));
        QCOMPARE(queryRows(path, QStringLiteral("select 是否抽过 from 题库")), QStringList{"0"});
    }

    void readOnlyOpenConnectsWithAWarning() {
        const QString path =
            makeTestDatabase(dir_.path(), {QStringLiteral("insert into 题库 (是否抽过) values ('0')")});
        // The switch stands in for a write-protected file without touching rights or users. It is
        // set before connect(), which is where the file is opened and the warning decided.
        数据库连接::setReadOnlyOpenForTesting(true);
        数据库连接 connection;
        QVERIFY(connection.connect(path, QString()));
        QCOMPARE(connection.warning().code, platform::FailureCode::ConnectedReadOnly);
        QVERIFY(platform::reasonForOperator(connection.warning())
                    .startsWith(QStringLiteral("数据库文件是只读的：") + path + QLatin1Char('\n')));
        记录集 set;
        set.bind(connection);
        QVERIFY(set.open(QStringLiteral("select * from 题库")));
        QVERIFY(!set.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")));
    }

    // Another program's write under way leaves the file readable; only our changes must wait, and the
    // warning says so. Finding that out writes nothing to the file.
    void writeUnderWayElsewhereConnectsWithAWarning() {
        const QString path =
            makeTestDatabase(dir_.path(), {QStringLiteral("insert into 题库 (是否抽过) values ('0')")});
        OtherProgramHoldingTheFile other(path, OtherProgramHoldingTheFile::Lock::WriteUnderWay);
        QVERIFY(other.held());
        // This change stays uncommitted until the rollback below, so the other program really is
        // in the middle of a write while the report is made.
        QVERIFY(other.exec("update 分数 set 分数 = 1"));
        const QString report = connectAndReport(path);
        QVERIFY2(report.startsWith(QStringLiteral("connected=1 read=1 wrote=0\n数据库文件正被其他程序锁定：") + path +
                                   QStringLiteral("\n其他程序正在修改该文件")),
                 qPrintable(report));
        QVERIFY(other.exec("rollback"));
        // With the transaction gone the same call on the same file has no warning, and the
        // question that could not be marked before now can be.
        QCOMPARE(connectAndReport(path), QStringLiteral("connected=1 read=1 wrote=1\n"));
    }

    void lockedFileIsUsableOnceTheOtherProgramLetsGo() {
        const QString path =
            makeTestDatabase(dir_.path(), {QStringLiteral("insert into 题库 (是否抽过) values ('0')")});
        // Unlike a write under way, this lock keeps readers out too. Connecting still succeeds,
        // with a warning, and the failure comes later, when a query is opened.
        OtherProgramHoldingTheFile other(path, OtherProgramHoldingTheFile::Lock::WholeFile);
        QVERIFY(other.held());

        数据库连接 connection;
        QVERIFY(connection.connect(path, QString()));
        QVERIFY(connection.isOpen());
        QCOMPARE(connection.warning().code, platform::FailureCode::ConnectedWhileLocked);
        QVERIFY(platform::reasonForOperator(connection.warning())
                    .startsWith(QStringLiteral("数据库文件正被其他程序锁定：") + path));

        记录集 set;
        set.bind(connection);
        QElapsedTimer waited;
        waited.start();
        const platform::Result<> opened = set.open(QStringLiteral("select * from 题库"));
        QVERIFY(!opened);
        // It gives up after its short wait, well before the five seconds a press once hung.
        QVERIFY2(waited.elapsed() < 2500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(opened.failure().code, platform::FailureCode::Locked);

        QVERIFY(other.exec("rollback"));
        // The same connection and record set are used again without reconnecting: a failed open
        // must leave both fit for another try.
        QVERIFY(set.open(QStringLiteral("select * from 题库")));
        QCOMPARE(set.recordCount().valueOr(-1), 1);
        QVERIFY(set.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")));
        QCOMPARE(queryRows(path, QStringLiteral("select 是否抽过 from 题库")), QStringList{"1"});
    }

    // A read transaction: while it lasts its reads agree (another program's change cannot land between them),
    // it lets the lock go when it ends, and inside a save's transaction it leaves that one to the save.
    void readTransactionHoldsOneStateUntilItEnds() {
        const QString path = makeTestDatabase(dir_.path(), {QStringLiteral("insert into 题库 (题目) values ('甲')"),
                                                            QStringLiteral("insert into 题库 (题目) values ('乙')")});
        数据库连接 connection;
        QVERIFY(connection.connect(path, QString()));
        记录集 set;
        set.bind(connection);
        OtherProgramHoldingTheFile other(path); // with no busy timeout: it gives up at once
        {
            数据库读事务 reading(connection);
            QVERIFY(reading.begun());
            QVERIFY(reading.isActive());
            QVERIFY(set.open(QStringLiteral("select 题目 from 题库")));
            // The select above took the read lock, and the transaction keeps it after the rows are
            // read. The other program's delete therefore fails, and the count below still finds
            // both rows, 甲 and 乙.
            QVERIFY(!other.exec("delete from 题库 where 题目 = '甲'"));
            const platform::Result<int> count = set.recordCount();
            QVERIFY(count);
            QCOMPARE(*count, 2);
            // Ending it by hand comes before the end of the scope, so the destructor later meets a
            // transaction that is already over. The same delete then goes through, which shows
            // that the lock was let go.
            reading.end();
            QVERIFY(!reading.isActive());
            QVERIFY(other.exec("delete from 题库 where 题目 = '甲'"));
        }
        {
            数据库事务 save(connection);
            QVERIFY(save.begun());
            {
                // SQLite does not allow a transaction to begin inside another, so this one has to
                // join the save's. It still reports itself begun and active, and code that reads
                // need not know whether a save is going on.
                数据库读事务 reading(connection);
                QVERIFY(reading.begun());
                QVERIFY(reading.isActive());
                QVERIFY(set.execute(QStringLiteral("delete from 题库")));
            }
            // SQLite returns 0 here while an explicit transaction is open. Had the inner object
            // committed or rolled back when it went out of scope, autocommit would be on again and
            // the value would not be 0.
            QCOMPARE(sqlite3_get_autocommit(connection.handle()), 0); // the save's transaction goes on
            QVERIFY(save.commit());
        }
        QCOMPARE(queryRows(path, QStringLiteral("select count(*) from 题库")), QStringList{"0"});

        connection.close();
        // On a closed connection the constructor does not stop the program; the failure is kept,
        // and begun() hands it out with its reason.
        数据库读事务 closed(connection);
        QVERIFY(!closed.isActive());
        QVERIFY(!closed.begun());
        QCOMPARE(platform::reasonForOperator(closed.begun().failure()), QStringLiteral("数据库文件没有打开。"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // This is checked before Qt Test sees the arguments, since it would take them for its own. The
    // report goes to standard output, where the parent process reads it.
    if (argc == 3 && QByteArray(argv[1]) == "--connect") {
        // The write-protected test runs this part as another user.
        std::printf("%s\n", qPrintable(connectAndReport(QString::fromLocal8Bit(argv[2]))));
        return 0;
    }
    DatabaseConnectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database_connection.moc"
