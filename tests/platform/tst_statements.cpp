// Statements run many times through one record set, and transactions around them: what the saves of the
// question bank and the contestants rely on.
#include "tests/platform/RecordSetFixture.h"
#include "tests/support/OtherProgramHoldingTheFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <optional>

// Each test opens a fresh database through openFixture, changes it with set_ over connection_, and
// then reads the file back by its path with queryRows. The rows found there, not the result of the
// call alone, decide the test. Tests with a _data function run once per row, and an "ending"
// column picks the way the transaction finishes. The transaction object lives in a block of its
// own where its end matters, so what follows the block sees the outcome.
class StatementsTest : public QObject, private RecordSetFixture {
    Q_OBJECT

private:
private slots:
    // The SQL text stays the same on each pass and only the two parameters change, so a statement
    // kept from one pass must take fresh values on the next.
    void executeRunsOneStatementManyTimes() {
        openFixture({});
        {
            数据库事务 transaction(connection_);
            QVERIFY(transaction.begun());
            for (int i = 1; i <= 500; ++i)
                QVERIFY(set_.execute(QStringLiteral("insert into 分数 (选手, 分数) values (?, ?)"),
                                     {QStringLiteral("队%1").arg(i), QString::number(i)}));
            QVERIFY(transaction.commit());
        }
        // The sum is 500 × 501 / 2 = 125250. The maximum is taken over text, so 队99 comes after
        // 队500 because 9 sorts after 5.
        QCOMPARE(queryRows(path_, QStringLiteral("select count(*), sum(分数), max(选手) from 分数")),
                 QStringList{"500|125250|队99"});

        // The same text on a connection that was opened again runs there, not on the closed one.
        const QString second = makeTestDatabase(dir_.path(), {}, QStringLiteral("second.mdb"));
        // The same connection object moves to another file while set_ stays bound to it; nothing
        // is bound again before the next execute.
        QVERIFY(connection_.connect(second, QString()));
        QVERIFY(set_.execute(QStringLiteral("insert into 分数 (选手, 分数) values (?, ?)"), {"新", "1"}));
        QCOMPARE(queryRows(second, QStringLiteral("select 选手 from 分数")), QStringList{"新"});
        // Still 500 rows: the last insert went to the second file and not to the one connected
        // before.
        QCOMPARE(queryRows(path_, QStringLiteral("select count(*) from 分数")), QStringList{"500"});
    }

    void executeRefusals_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<platform::FailureCode>("code");
        using C = platform::FailureCode;
        QTest::addRow("a statement that returns rows") << "select * from 分数" << QStringList{} << C::ReturnsRows;
        QTest::addRow("too few parameters")
            << "insert into 分数 (选手, 分数) values (?, ?)" << QStringList{"甲"} << C::WrongParameterCount;
        QTest::addRow("too many parameters")
            << "insert into 分数 (选手) values (?)" << QStringList{"甲", "1"} << C::WrongParameterCount;
        // The delete would empty the table if it ran, so the unchanged row shows that neither half
        // of the text took effect.
        QTest::addRow("a second statement")
            << "insert into 分数 (选手) values (?); delete from 分数" << QStringList{"甲"} << C::SeveralStatements;
        // The seeded row already has id 1, so the database itself turns this insert down.
        QTest::addRow("a key taken twice")
            << "insert into 分数 (id, 选手) values (1, ?)" << QStringList{"甲"} << C::Refused;
    }

    // One known row is seeded first, and after the refusal the table must hold exactly that row. A
    // refusal that had already written or deleted something would show in the last comparison.
    void executeRefusals() {
        QFETCH(QString, sql);
        QFETCH(QStringList, parameters);
        QFETCH(platform::FailureCode, code);
        openFixture({"insert into 分数 (id, 选手, 分数) values (1, '旧', 5)"});
        const platform::Result<> executed = set_.execute(sql, parameters);
        QVERIFY(!executed);
        QCOMPARE(executed.failure().code, code);
        QCOMPARE(queryRows(path_, QStringLiteral("select id, 选手, 分数 from 分数")), QStringList{"1|旧|5"});
    }

    void transactionCommitsOrRollsBack_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("committed") << "commit" << QStringList{"新一", "新二"};
        // "scope" takes the same path as "commit", both inserts included, but leaves the block
        // without committing.
        QTest::addRow("left without commit") << "scope" << QStringList{"旧"};
        QTest::addRow("a statement failed") << "failure" << QStringList{"旧"};
    }

    void transactionCommitsOrRollsBack() {
        QFETCH(QString, ending);
        QFETCH(QStringList, rows);
        openFixture({"insert into 分数 (id, 选手, 分数) values (1, '旧', 5)"});
        // This connection is opened before the transaction begins and used again after it has
        // ended, so it shows that a connection already open sees the final rows.
        数据库连接 other;
        QVERIFY(other.connect(path_, QString()));
        {
            // The block bounds the life of the transaction: leaving it without a commit must bring
            // the deleted row back.
            数据库事务 transaction(connection_);
            QVERIFY(transaction.begun());
            QVERIFY(set_.execute(QStringLiteral("delete from 分数")));
            QVERIFY(set_.execute(QStringLiteral("insert into 分数 (id, 选手) values (2, ?)"), {"新一"}));
            if (ending == QStringLiteral("failure")) {
                // A save gives up at its first failed row, before its commit.
                QVERIFY(!set_.execute(QStringLiteral("insert into 分数 (id, 选手) values (2, ?)"), {"重复"}));
            } else {
                QVERIFY(set_.execute(QStringLiteral("insert into 分数 (id, 选手) values (3, ?)"), {"新二"}));
                if (ending == QStringLiteral("commit"))
                    QVERIFY(transaction.commit());
            }
            // This has to stay inside the block, while the transaction is still open; after the
            // block the old row would be back anyway and the check would prove nothing.
            if (ending != QStringLiteral("commit")) {
                // Another connection does not see rows that are not committed.
                QCOMPARE(queryRows(path_, QStringLiteral("select 选手 from 分数")), QStringList{"旧"});
            }
        }
        记录集 reader;
        reader.bind(other);
        QVERIFY(reader.open(QStringLiteral("select 选手 from 分数 order by id")));
        QStringList seen;
        // A failed count becomes -1, so the loop does not run and the empty list fails the
        // comparison below.
        for (int p = 0; p < reader.recordCount().valueOr(-1); ++p) {
            reader.moveTo(p);
            const platform::Result<QString> name = reader.readText(0);
            QVERIFY(name);
            seen << *name;
        }
        QCOMPARE(seen, rows);
    }

    // The one way a save replaces a whole table: every change committed together, or none of them kept and
    // the first failure given back, whether the begin, a change or the commit failed.
    void changesInOneTransaction_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<platform::FailureCode>("code");
        QTest::addColumn<QStringList>("rows");
        using C = platform::FailureCode;
        QTest::addRow("every change made") << "none" << C::None << QStringList{"新一", "新二"};
        QTest::addRow("a change refused") << "change" << C::Refused << QStringList{"旧"};
        QTest::addRow("the commit refused") << "commit" << C::Refused << QStringList{"旧"};
        QTest::addRow("another program writing") << "begin" << C::Locked << QStringList{"旧"};
        QTest::addRow("the connection closed") << "closed" << C::NotOpen << QStringList{"旧"};
    }
    void changesInOneTransaction() {
        QFETCH(QString, ending);
        QFETCH(platform::FailureCode, code);
        QFETCH(QStringList, rows);
        openFixture({"insert into 分数 (id, 选手, 分数) values (1, '旧', 5)"});
        // SQLite waits at most 100 ms for a lock on this connection, so the row with another
        // writer fails quickly.
        sqlite3_busy_timeout(connection_.handle(), 100);
        std::optional<OtherProgramHoldingTheFile> other;
        if (ending == QStringLiteral("commit")) {
            // Checked at the commit: the rows may break it on their way, not at its end.
            QVERIFY(sqlite3_exec(connection_.handle(), "pragma foreign_keys = on", nullptr, nullptr, nullptr) ==
                    SQLITE_OK);
            // Deleting row 1 leaves this table pointing at a missing id. The constraint is
            // deferred, so the delete and both inserts pass and only the commit is refused.
            QVERIFY(set_.execute(QStringLiteral("create table 队员 (队 integer references 分数 (id) deferrable "
                                                "initially deferred)")));
            QVERIFY(set_.execute(QStringLiteral("insert into 队员 (队) values (1)")));
        } else if (ending == QStringLiteral("begin")) {
            other.emplace(path_, OtherProgramHoldingTheFile::Lock::WriteUnderWay);
            QVERIFY(other->held());
        } else if (ending == QStringLiteral("closed")) {
            connection_.close();
        }
        // Counts the calls of the changes, to tell a begin that failed (0) from a change or a
        // commit that failed (1).
        int ran = 0;
        const platform::Result<> made = inOneTransaction(connection_, [&]() -> platform::Result<> {
            ++ran;
            if (platform::Result<> deleted = set_.execute(QStringLiteral("delete from 分数")); !deleted)
                return deleted;
            // In the "change" row both ids are 2, so the second insert meets a key already taken.
            // Otherwise the ids are 2 and 3, which give 新一 and 新二.
            const QString second = ending == QStringLiteral("change") ? QStringLiteral("2") : QStringLiteral("3");
            for (const QString& id : {QStringLiteral("2"), second}) {
                const QString name = id == QStringLiteral("2") ? QStringLiteral("新一") : QStringLiteral("新二");
                if (platform::Result<> inserted =
                        set_.execute(QStringLiteral("insert into 分数 (id, 选手) values (?, ?)"), {id, name});
                    !inserted)
                    return inserted;
            }
            return {};
        });
        // The other program lets go of the file before the rows are read back.
        other.reset();
        QCOMPARE(made.failure().code, code);
        QCOMPARE(ran, ending == QStringLiteral("begin") || ending == QStringLiteral("closed") ? 0 : 1);
        // A closed connection has no handle to ask, so the check is skipped for that row. The rows
        // are still compared, because queryRows works from the path.
        if (connection_.isOpen())
            QCOMPARE(sqlite3_get_autocommit(connection_.handle()), 1); // no transaction left open
        QCOMPARE(queryRows(path_, QStringLiteral("select 选手 from 分数 order by id")), rows);
    }
};

QTEST_GUILESS_MAIN(StatementsTest)
#include "tst_statements.moc"
