// The record set and the connection over the database file: the effects the windows rely on.
#include "tests/platform/RecordSetFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Drives a record set through opening, filtering, moving, reading, writing and appending, and then
// checks the effect in the database file. Every test but the first calls openFixture with the
// insert statements it needs, works through the shared set_, and where the stored result matters
// reads the table back by path with queryRows, past the record set's own memory. Qt Test runs the
// private slots; one whose name ends in _data supplies the rows that the slot of the same name
// fetches. Counts are read with valueOr(-1), so 0 means a count that succeeded and found nothing,
// while -1 means the count failed.
class RecordSetTest : public QObject, private RecordSetFixture {
    Q_OBJECT

private:
    // Gives the insert statement for one question, to be mixed with handwritten SQL in the list
    // for openFixture. An absent drawn flag is not the same as an empty one: std::nullopt stores
    // NULL, "" stores the empty text, and the tests tell the two apart.
    static QString question(const QString& type, const QString& points, const std::optional<QString>& drawn,
                            const QString& title = QStringLiteral("q")) {
        return insertQuestion({.type = type, .title = title, .answer = "a", .points = points, .drawn = drawn});
    }

private slots:
    void connectRefusesMissingOrBrokenFiles() {
        数据库连接 connection;
        const QString missing = dir_.filePath(QStringLiteral("missing.mdb"));
        const platform::Result<> connected = connection.connect(missing, QString());
        QVERIFY(!connected);
        QVERIFY(!QFile::exists(missing)); // never created
        QCOMPARE(connected.failure().code, platform::FailureCode::FileMissing);

        const QString broken = dir_.filePath(QStringLiteral("broken.mdb"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a database file, just some text that is long enough to have a header");
        file.close();
        // SQLite opens a file without reading it, so text that is no database goes unnoticed until
        // something is read. The refusal must come from connect itself, not from the first
        // statement later, and must leave the connection closed.
        QVERIFY(!connection.connect(broken, QString()));
        QVERIFY(!connection.isOpen());

        记录集 set;
        // Binding to a connection that is not open is allowed; the failure shows at open. The
        // count afterwards is a valid 0, so a caller that loops over the rows simply does nothing.
        set.bind(connection);
        QVERIFY(!set.open(QStringLiteral("select * from 题库")));
        QCOMPARE(set.recordCount().valueOr(-1), 0);
    }

    void failedStatementIsReported() {
        openFixture({});
        const platform::Result<> missing = set_.open(QStringLiteral("select * from 没有这张表"));
        QVERIFY(!missing);
        QCOMPARE(set_.recordCount().valueOr(-1), 0);
        QCOMPARE(missing.failure().code, platform::FailureCode::MissingTable);
        // The detail carries the bare table name, without SQLite's message around it.
        QCOMPARE(missing.failure().detail, QStringLiteral("没有这张表"));
        // A second statement behind the first is refused, not silently run.
        const platform::Result<> two = set_.open(QStringLiteral("select * from 分数; delete from 分数"));
        // Had the delete run, the failure would come too late, so the text has to be turned down
        // for what follows the first semicolon. Blanks after a closing semicolon are still
        // accepted, as the catalogue shows.
        QVERIFY(!two);
        QCOMPARE(two.failure().code, platform::FailureCode::SeveralStatements);
    }

    // The expected counts belong to the fifteen questions and three teams that catalogue inserts,
    // so a row added there changes several counts here. Types, flags and points are compared as
    // exact text: '00' is not '0', and a type with a trailing blank is another type.
    void catalogue_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        // 3 undrawn 必答题, 1 drawn; 2 undrawn 抢答题; risk: 10, 20, 20 (one drawn), 30, 15, and 20 with a
        // leading zero in its flag; a 必答题 with a trailing blank; an empty flag.
        QTest::addRow("undrawn 必答题, exact type and flag")
            << "select * from 题库 where 类型='必答题' and 是否抽过='0'" << 3;
        // A comparison of NULL with '0' is not true in SQL, so the third 抢答题, which has no flag,
        // drops out and two remain.
        QTest::addRow("undrawn 抢答题, NULL flag left out, statement ends in a blank")
            << "select * from 题库 where 类型='抢答题' and 是否抽过='0' " << 2;
        // Six risk questions are inserted; the one flagged "1" and the one flagged "00" drop out,
        // which leaves those worth 10, 20, 30 and 15.
        QTest::addRow("undrawn 风险题 of every value, 15 included")
            << "select * from 题库 where 类型='风险题' and 是否抽过='0'" << 4;
        QTest::addRow("undrawn 风险题 worth 10")
            << "select * from 题库 where 类型='风险题' and 是否抽过='0' and 分值='10'" << 1;
        // Three questions are worth 20, with the flags "0", "1" and "00"; only the first matches.
        QTest::addRow("undrawn 风险题 worth 20, drawn and 00 flag left out")
            << "select * from 题库 where 类型='风险题' and 是否抽过='0' and 分值='20'" << 1;
        QTest::addRow("undrawn 风险题 worth 30")
            << "select * from 题库 where 类型='风险题' and 是否抽过='0' and 分值='30'" << 1;
        // Three undrawn, one drawn and one with an empty flag make five. The sixth, stored with a
        // blank after its type, does not match.
        QTest::addRow("every 必答题, drawn or not") << "select * from 题库 where 类型='必答题'" << 5;
        QTest::addRow("empty type matches no row") << "select * from 题库 where 类型=''" << 0;
        QTest::addRow("six fields of every question") << "select 类型,题目,答案,限时,分值,是否抽过 from 题库 " << 15;
        QTest::addRow("teams in id order") << "select * from 分数 order by id" << 3;
        // The semicolon here ends the only statement, so it must not be taken for the several
        // statements that are refused elsewhere.
        QTest::addRow("closing semicolon and blanks") << "select * from 分数 order by id ;  " << 3;
        // Anything put behind this statement on the same line would become part of its comment, so
        // code that wraps or extends the text has to allow for that.
        QTest::addRow("ending in a comment") << "select * from 分数 -- every team" << 3;
    }

    void catalogue() {
        QFETCH(QString, sql);
        QFETCH(int, count);
        openFixture({question("必答题", "", "0"), question("必答题", "", "0"), question("必答题", "", "0"),
                     question("必答题", "", "1"), question("抢答题", "", "0"), question("抢答题", "", "0"),
                     question("风险题", "10", "0"), question("风险题", "20", "0"), question("风险题", "20", "1"),
                     question("风险题", "30", "0"), question("风险题", "15", "0"), question("风险题", "20", "00"),
                     question("必答题 ", "", "0"), question("必答题", "", ""), question("抢答题", "", std::nullopt),
                     "insert into 分数 (id, 选手, 分数) values (3, '甲', 100), (8, '乙', 90), (20, '丙', 80)"});
        QVERIFY(set_.open(sql));
        // The count is taken after the move, so it also shows that positioning leaves the number
        // of rows alone, the empty result included.
        set_.moveAfterOpen();
        QCOMPARE(set_.recordCount().valueOr(-1), count);
    }

    // A filter writes its numbers without quotes, yet must match the stored digits exactly.
    // Compared as numbers, "00" would pass for 0 and "020" for 20, and questions that the quoted
    // statements leave out would come back in.
    void filterKeepsExactDigits_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("kept");
        QTest::addRow("flag 0") << "是否抽过=0" << QStringList{"zero", "zero-20", "zero-020", "zero-30"};
        QTest::addRow("flag and points") << "是否抽过=0 and 分值=20" << QStringList{"zero-20"};
        QTest::addRow("flag 1") << "是否抽过=1" << QStringList{"one"};
        // A filter that keeps nothing still succeeds and leaves a count of 0; the reading loop
        // then never runs and the empty lists compare equal.
        QTest::addRow("no such number") << "是否抽过=7" << QStringList{};
    }

    void filterKeepsExactDigits() {
        QFETCH(QString, condition);
        QFETCH(QStringList, kept);
        openFixture({question("风险题", "10", "0", "zero"), question("风险题", "10", "00", "double zero"),
                     question("风险题", "10", " 0", "leading blank"), question("风险题", "10", "0 ", "trailing"),
                     question("风险题", "10", "", "empty"), question("风险题", "10", std::nullopt, "null"),
                     question("风险题", "10", "1", "one"), question("风险题", "20", "0", "zero-20"),
                     question("风险题", "020", "0", "zero-020"), question("风险题", "30", "0", "zero-30")});
        QVERIFY(set_.open(QStringLiteral("select * from 题库 where 类型='风险题'")));
        // If the conditions added up instead, 是否抽过=1 together with 是否抽过=0 could hold for no row
        // and the kept lists would come out empty.
        QVERIFY(set_.filter(QStringLiteral("是否抽过=1"))); // replaced by the next filter
        QVERIFY(set_.filter(condition));
        QVERIFY(set_.store()); // nothing pending: changes nothing
        QCOMPARE(set_.recordCount().valueOr(-1), kept.size());
        QStringList titles;
        for (int p = 0; p < set_.recordCount().valueOr(-1); ++p) {
            // Positions start at 0 and count the rows the filter kept, not those of the statement
            // beneath it.
            set_.moveTo(p);
            const platform::Result<QString> title = set_.readText(QStringLiteral("题目"));
            // QVERIFY leaves the test function when it fails, so the dereference below is reached
            // only with a value.
            QVERIFY(title);
            titles << *title;
        }
        QCOMPARE(titles, kept);
    }

    // A field written to an existing row goes to the table without store, unlike one written to an
    // appended record, which waits for it.
    void writtenFieldReachesTableAtOnce() {
        openFixture({question("必答题", "", "0", "first"), question("必答题", "", "0", "second")});
        QVERIFY(set_.open(QStringLiteral("select * from 题库 where 类型='必答题'")));
        QVERIFY(set_.filter(QStringLiteral("是否抽过=0")));
        // Position 1 is the second question. The write takes this row out of the active filter,
        // and it still has to reach the right row of the table.
        set_.moveTo(1);
        QVERIFY(set_.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")));
        // No store, no close: another connection opened now sees the mark.
        QCOMPARE(queryRows(path_, QStringLiteral("select 题目, 是否抽过 from 题库 order by 编号")),
                 (QStringList{"first|0", "second|1"}));
        // The same is asked through the program's own classes while the first record set stays
        // open: of two questions one is now marked, so one is left.
        数据库连接 other;
        QVERIFY(other.connect(path_, QString()));
        记录集 count;
        count.bind(other);
        QVERIFY(count.open(QStringLiteral("select * from 题库 where 类型='必答题' and 是否抽过='0'")));
        QCOMPARE(count.recordCount().valueOr(-1), 1);
    }

    // The ids 3, 8 and 20 have gaps so that a position cannot pass for a key: position 1 is the
    // team with id 8, and no row has the id 1.
    void rowsAreReachedByPositionNotKey() {
        openFixture({"insert into 分数 (id, 选手, 分数) values (3, '甲', 100), (8, '乙', 90), (20, '丙', 80)"});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
        set_.moveTo(1);
        const platform::Result<QString> name = set_.readText(QStringLiteral("选手"));
        const platform::Result<int> score = set_.readInteger(QStringLiteral("分数"));
        QVERIFY(name);
        QVERIFY(score);
        QCOMPARE(*name, QStringLiteral("乙"));
        QCOMPARE(*score, 90);
        QVERIFY(set_.writeInteger(QStringLiteral("分数"), 100));
        QVERIFY(set_.store());
        set_.close();
        // Teams 3 and 8 now both have 100 points, so the ids are read along with the scores to
        // show that only the row with id 8 changed.
        QCOMPARE(queryRows(path_, QStringLiteral("select id, 分数 from 分数 order by id")),
                 (QStringList{"3|100", "8|100", "20|80"}));
    }

    void readsByPositionAndMoveNext_data() {
        QTest::addColumn<QString>("sql");
        QTest::addRow("fields without the key") << "select 类型,题目,答案,限时,分值,是否抽过 from 题库 ";
        QTest::addRow("fields and the key") << "select 类型,题目,答案,限时,分值,是否抽过,编号 from 题库 order by 编号";
    }

    void readsByPositionAndMoveNext() {
        QFETCH(QString, sql);
        openFixture({question("必答题", "", "0", "a"), question("抢答题", "", std::nullopt, "b")});
        QVERIFY(set_.open(sql));
        // The two statements give six and seven fields. Both begin with the same six, so the field
        // numbers used below hold for either.
        QVERIFY(set_.fieldCount() >= 6);
        QStringList seen;
        // Nothing moves to the first row beforehand: open must already have made it current. Every
        // pass then reads one row and steps on, so two rows take two steps and end past the last.
        for (int r = 0; r < set_.recordCount().valueOr(-1); ++r) {
            const platform::Result<QString> type = set_.readText(0);
            // Fields are numbered from 0 in the order of the select list, so 5 is 是否抽过.
            const platform::Result<QString> flag = set_.readText(5);
            QVERIFY(type);
            QVERIFY(flag);
            seen << *type + QLatin1Char('/') + *flag;
            set_.moveNext();
        }
        QCOMPARE(seen, (QStringList{"必答题/0", "抢答题/"})); // a field with no value reads as the empty text
        QVERIFY(!set_.hasCurrentRecord());
    }

    // Rows of a large result are read many at a time; a row written on the way reads back as written.
    void walkReadsEveryRowOfALargeResult() {
        // The recursive query makes the titles q1 to q300 in a single insert, with the keys rising
        // in the same order.
        openFixture({"with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                     "insert into 题库 (类型, 题目, 是否抽过) select '必答题', 'q' || i, '0' from n"});
        QVERIFY(set_.open(QStringLiteral("select * from 题库 order by 编号 desc")));
        QStringList titles;
        set_.moveTo(0);
        while (set_.hasCurrentRecord()) {
            platform::Result<QString> title = set_.readText(QStringLiteral("题目"));
            QVERIFY(title);
            // In descending order q300 stands at position 0 and q150 at position 150, in the
            // middle of the walk. If rows fetched ahead were not brought up to date by the write,
            // the second read would still give q150.
            if (*title == QStringLiteral("q150")) {
                QVERIFY(set_.writeText(QStringLiteral("题目"), QStringLiteral("changed")));
                title = set_.readText(QStringLiteral("题目"));
                QVERIFY(title);
            }
            titles << *title;
            set_.moveNext();
        }
        QCOMPARE(titles.size(), 300);
        QVERIFY(titles.contains(QStringLiteral("changed")));
        // Compares the whole walk with the table itself, which shows up a row skipped, repeated or
        // out of order where the walk passes from one group of fetched rows to the next.
        QCOMPARE(titles, queryRows(path_, QStringLiteral("select 题目 from 题库 order by 编号 desc")));
    }

    // With two rows the valid positions are 0 and 1, so 2 is the first one past the end.
    void readWithoutCurrentRecordKeepsVariable_data() {
        QTest::addColumn<int>("position");
        QTest::addRow("past the end") << 2;
        QTest::addRow("negative") << -1;
        QTest::addRow("far past") << 1000;
    }

    void readWithoutCurrentRecordKeepsVariable() {
        QFETCH(int, position);
        openFixture({"insert into 分数 (选手, 分数) values ('甲', 1), ('乙', 2)"});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
        set_.moveTo(position);
        QVERIFY(!set_.hasCurrentRecord());
        // The read gives no value, so a caller that goes on keeps what its variable held.
        const platform::Result<QString> name = set_.readText(QStringLiteral("选手"));
        const platform::Result<int> score = set_.readInteger(QStringLiteral("分数"));
        QVERIFY(!name);
        QVERIFY(!score);
        QCOMPARE(name.failure().code, platform::FailureCode::NoCurrentRecord);
        QCOMPARE(score.failure().code, platform::FailureCode::NoCurrentRecord);
        QCOMPARE(name.valueOr(QStringLiteral("kept")), QStringLiteral("kept"));
        QCOMPARE(score.valueOr(42), 42);
        // A write without a current record must fail too, and the table must keep both scores; it
        // may not fall back on the nearest row.
        QVERIFY(!set_.writeInteger(QStringLiteral("分数"), 7));
        QCOMPARE(queryRows(path_, QStringLiteral("select 分数 from 分数 order by id")), (QStringList{"1", "2"}));
    }

    void emptyResultHasNoCurrentRecord() {
        openFixture({});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
        set_.moveAfterOpen();
        QCOMPARE(set_.recordCount().valueOr(-1), 0);
        // Position 0 is no row either when the result is empty, so moving there must not make a
        // record current.
        set_.moveTo(0);
        const platform::Result<QString> name = set_.readText(QStringLiteral("选手"));
        QVERIFY(!name);
        QCOMPARE(name.valueOr(QStringLiteral("kept")), QStringLiteral("kept"));
    }

    // A team list is replaced through one record set that is never closed in between: every open
    // has to drop the former result by itself.
    void deleteThenSelectWithoutCloseTakesAppends() {
        openFixture({"insert into 分数 (选手, 分数) values ('旧一', 5), ('旧二', 6)"});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id"))); // still open from before
        QVERIFY(set_.open(QStringLiteral("delete from 分数 ")));
        // A delete gives no rows, so the count is 0 and not the two rows it removed.
        QCOMPARE(set_.recordCount().valueOr(-1), 0);
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id desc")));
        QCOMPARE(set_.recordCount().valueOr(-1), 0);
        for (const QString& name : {QStringLiteral("甲队"), QStringLiteral("乙队"), QStringLiteral("丙队")}) {
            // Every new record takes the same steps: append, write its fields, store. The teams
            // get their ids in this order, which is why the check by rising id finds them as
            // entered, although the open statement sorts downwards.
            set_.append();
            QVERIFY(set_.writeText(QStringLiteral("选手"), name));
            QVERIFY(set_.writeInteger(QStringLiteral("分数"), 100));
            QVERIFY(set_.store());
        }
        set_.close();
        QCOMPARE(queryRows(path_, QStringLiteral("select 选手, 分数 from 分数 order by id")),
                 (QStringList{"甲队|100", "乙队|100", "丙队|100"}));
    }

    // Fields of an appended record are held back until store, and close drops them without
    // storing, so the table stays empty.
    void appendedRecordNeedsStore() {
        openFixture({});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id desc")));
        set_.append();
        QVERIFY(set_.writeText(QStringLiteral("选手"), QStringLiteral("未存")));
        set_.close();
        QCOMPARE(queryRows(path_, QStringLiteral("select count(*) from 分数")), QStringList{"0"});
    }

    void boundParametersStoreTextUnchanged() {
        openFixture({});
        // The title holds both kinds of quote, a semicolon and a drop statement. Pasted into the
        // SQL it would end the text early; bound to a question mark it stays plain data. The six
        // values fill the six marks in order, the empty 分值 among them.
        const QStringList values{"必答题", "It's \"quoted\"', 1); drop table 题库; --", "答", "30", "", "0"};
        QVERIFY(set_.open(QStringLiteral("insert into 题库 (类型,题目,答案,限时,分值,是否抽过) values (?,?,?,?,?,?)"),
                          values));
        QCOMPARE(queryRows(path_, QStringLiteral("select 类型,题目,答案,限时,分值,是否抽过 from 题库")),
                 QStringList{values.join(QLatin1Char('|'))});
    }

    // Writes through the record set move no row: counts and positions stay those of the rows it had,
    // also when the write takes a row out of the filter or moves it in the statement's order.
    void writeMovesNoRow_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Says whether the rows are counted before the write. A set that counts only on demand
        // could pass with the count taken first and still give 2 instead of 3 when first asked
        // after the row has left the filter.
        QTest::addColumn<bool>("countFirst");
        QTest::addRow("row leaves the filter, counted before") << "select * from 题库 where 类型='必答题'"
                                                               << "是否抽过=0"
                                                               << "是否抽过"
                                                               << "1" << true;
        QTest::addRow("row leaves the filter, counted after") << "select * from 题库 where 类型='必答题'"
                                                              << "是否抽过=0"
                                                              << "是否抽过"
                                                              << "1" << false;
        QTest::addRow("row leaves the statement's where")
            << "select * from 题库 where 是否抽过='0'" << QString() << "是否抽过"
            << "1" << false;
        // Run again after the write, the statement would give b, c, "zz last". The set has to keep
        // "zz last" at position 0, b at 1 and c at 2.
        QTest::addRow("row moves in the order") << "select * from 题库 order by 题目" << QString() << "题目"
                                                << "zz last" << false;
    }

    void writeMovesNoRow() {
        QFETCH(QString, sql);
        QFETCH(QString, condition);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, countFirst);
        openFixture(
            {question("必答题", "", "0", "a"), question("必答题", "", "0", "b"), question("必答题", "", "0", "c")});
        QVERIFY(set_.open(sql));
        if (!condition.isEmpty())
            QVERIFY(set_.filter(condition));
        if (countFirst)
            QCOMPARE(set_.recordCount().valueOr(-1), 3);
        set_.moveTo(0);
        QVERIFY(set_.writeText(field, value));
        QCOMPARE(set_.recordCount().valueOr(-1), 3);
        QStringList titles;
        // Reads out of sequence and returns to the written row, so the rows are looked up by
        // position and not merely passed on the way. The expected titles follow this order: b, the
        // first row, c.
        for (int p : {1, 0, 2}) {
            set_.moveTo(p);
            const platform::Result<QString> title = set_.readText(QStringLiteral("题目"));
            QVERIFY(title);
            titles << *title;
        }
        // The first row keeps the title a unless the title was the field written.
        const QString first = field == QStringLiteral("题目") ? value : QStringLiteral("a");
        QCOMPARE(titles, (QStringList{"b", first, "c"}));
    }

    // Stored records take the positions after the rows already there, whatever the statement's
    // order. Run again, the descending select would give 丁, 丙, 乙, 甲; the open set gives 乙, 甲, 丙,
    // 丁.
    void storedRecordsJoinAtTheEnd() {
        openFixture({"insert into 分数 (选手, 分数) values ('甲', 1), ('乙', 2)"});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id desc"))); // new rows would come first
        for (const QString& name : {QStringLiteral("丙"), QStringLiteral("丁")}) {
            set_.append();
            QVERIFY(set_.writeText(QStringLiteral("选手"), name));
            QVERIFY(set_.store());
        }
        QCOMPARE(set_.recordCount().valueOr(-1), 4);
        QStringList names;
        set_.moveTo(0);
        while (set_.hasCurrentRecord()) {
            const platform::Result<QString> name = set_.readText(QStringLiteral("选手"));
            QVERIFY(name);
            names << *name;
            set_.moveNext();
        }
        QCOMPARE(names, (QStringList{"乙", "甲", "丙", "丁"}));
    }

    // A statement SQLite does not take as a subquery still gives its rows; it only cannot be filtered.
    void statementOutsideSelectsIsReadWhole() {
        openFixture({});
        QVERIFY(set_.open(QStringLiteral("pragma table_info(分数)")));
        QCOMPARE(set_.recordCount().valueOr(-1), 3);
        set_.moveTo(1);
        const platform::Result<QString> name = set_.readText(QStringLiteral("name"));
        QVERIFY(name);
        QCOMPARE(*name, QStringLiteral("选手"));
        QVERIFY(!set_.filter(QStringLiteral("pk=1")));
        // After a refused filter the set has no rows. It does not fall back to the three
        // unfiltered ones, which a caller could mistake for the filter's result.
        QCOMPARE(set_.recordCount().valueOr(-1), 0);
    }

    // Another connection commits while this record set stays open after each kind of use: no statement
    // of the record set is left pending to hold the file's shared lock.
    void otherConnectionCommitsWhileOpen_data() {
        QTest::addColumn<QString>("use");
        QTest::addRow("after a draw") << "draw";
        QTest::addRow("after a count") << "count";
        QTest::addRow("midway through the rows") << "next";
        QTest::addRow("after a stored record") << "append";
        QTest::addRow("after a statement that failed") << "failed";
    }

    void otherConnectionCommitsWhileOpen() {
        QFETCH(QString, use);
        openFixture({question("必答题", "", "0", "a"), question("必答题", "", "0", "b"),
                     question("必答题", "", "0", "c"), "insert into 分数 (选手, 分数) values ('甲', 1)"});
        // Follows a whole draw: open, filter to the undrawn, count, move to a row, read it and
        // mark it. The set is left on its last row, after a write.
        if (use == QStringLiteral("draw")) {
            QVERIFY(set_.open(QStringLiteral("select * from 题库 where 类型='必答题'")));
            set_.moveAfterOpen();
            QVERIFY(set_.filter(QStringLiteral("是否抽过=0")));
            QVERIFY(set_.store());
            QCOMPARE(set_.recordCount().valueOr(-1), 3);
            set_.moveTo(0);
            set_.moveTo(2);
            QVERIFY(set_.readText(QStringLiteral("题目")));
            QVERIFY(set_.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")));
        } else if (use == QStringLiteral("count")) {
            QVERIFY(set_.open(QStringLiteral("select * from 题库 where 类型='必答题' and 是否抽过='0'")));
            QCOMPARE(set_.recordCount().valueOr(-1), 3);
        } else if (use == QStringLiteral("next")) {
            // Stops on the second of three questions, so one row has not been visited when the
            // other connection commits.
            QVERIFY(set_.open(QStringLiteral("select 类型,题目 from 题库")));
            set_.moveNext();
            QVERIFY(set_.readText(1));
        } else if (use == QStringLiteral("append")) {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id desc")));
            set_.append();
            QVERIFY(set_.writeText(QStringLiteral("选手"), QStringLiteral("乙")));
            QVERIFY(set_.store());
        } else {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            // The field does not exist, so the write fails; the failed statement must not stay
            // pending either.
            QVERIFY(!set_.writeInteger(QStringLiteral("没有的字段"), 1));
        }
        // The commit below proves something only while the set is still open; a set that had
        // closed itself would hold no lock anyway.
        QVERIFY(set_.isOpen());

        数据库连接 other;
        QVERIFY(other.connect(path_, QString()));
        sqlite3_busy_timeout(other.handle(), 200); // a lock held would fail the commit quickly
        {
            // The transaction starts in its constructor, and begun tells whether that worked. The
            // block ends both it and the writer before the table is read back.
            数据库事务 transaction(other);
            QVERIFY2(transaction.begun(), qPrintable(platform::reasonForOperator(transaction.begun().failure())));
            记录集 writer;
            writer.bind(other);
            QVERIFY(writer.execute(QStringLiteral("update 分数 set 分数 = 99")));
            const platform::Result<> committed = transaction.commit();
            QVERIFY2(committed, qPrintable(platform::reasonForOperator(committed.failure())));
        }
        // The table holds one team, or two after a stored record; distinct brings both cases to
        // the single value 99 and would show any row the update had missed.
        QCOMPARE(queryRows(path_, QStringLiteral("select distinct 分数 from 分数")), QStringList{"99"});
    }

    void storeFailureIsReported() {
        openFixture({});
        QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id desc")));
        // Closes the connection under the open set. Append and the field write still go through,
        // as they only collect the new record; store is the first step that needs the file and has
        // to report the failure.
        connection_.close();
        set_.append();
        QVERIFY(set_.writeText(QStringLiteral("选手"), QStringLiteral("甲")));
        QVERIFY(!set_.store());
    }
};

// Runs the tests under a QCoreApplication, without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(RecordSetTest)
#include "tst_recordset.moc"
