// What the operator reads when the database fails: each failure code's words, SQLite's result codes as
// failure codes, and real failures driven through a connection and a record set, each giving whole Chinese
// words, with SQLite's own message at most as a note after them.
#include "platform/database/DatabaseReasons.h"
#include "tests/platform/RecordSetFixture.h"
#include "tests/support/OtherProgramHoldingTheFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

// The words without SQLite's note and the names they quote (a field may be called "id"): what must be
// Chinese through and through.
QString withoutNoteAndNames(QString words) {
    // The note is the last line, so the pattern is tied to the end of the text and takes the line
    // break before it as well. A note that itself held a line break would not match and would stay
    // in.
    static const QRegularExpression note(QStringLiteral("\n（数据库报告：[^\n]*）$"));
    static const QRegularExpression name(QStringLiteral("“[^”]*”"));
    // The words came in by value, so the caller's text is untouched. "字段“id”是数据库分配的编号，不能写入。"
    // becomes "字段是数据库分配的编号，不能写入。", with no Latin letter left.
    return words.remove(note).remove(name);
}

} // namespace

// The first three tests feed codes and details straight to the functions that word or classify a
// failure. The last one causes real failures through the fixture's file, connection and record
// set, and so covers the whole way from SQLite to the operator's text. QObject has to be the first
// base, as moc requires.
class DatabaseWordsTest : public QObject, private RecordSetFixture {
    Q_OBJECT

    std::unique_ptr<OtherProgramHoldingTheFile> other_;

private slots:
    void cleanup() {
        // The other program lets go of the file before anything else is reset. It is a member and
        // not a local so that a lock taken inside one branch of a test lasts until the checks are
        // done, and it is released here even if a check ended the test early.
        other_.reset();
        ProgramStateGuard::resetAll();
    }

    // What the detail holds depends on the code: SQLite's message, the name of a table or field, a
    // filter condition, a path, or the text that tableAndFields() builds. A few codes ignore it.
    void eachCodeHasItsWords_data() {
        QTest::addColumn<platform::FailureCode>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("words");
        using C = platform::FailureCode;
        // Many rows pass this message as the detail, but not all of them expect the note. Where
        // the words already say what is wrong, as for a full disk, the message is dropped; where
        // they are general, as for an I/O error, it is added on a line of its own.
        const QString said = QStringLiteral("what SQLite said");
        const QString note = QStringLiteral("\n（数据库报告：what SQLite said）");
        QTest::addRow("none") << C::None << QString() << "";
        QTest::addRow("file missing") << C::FileMissing << QString() << "文件不存在。";
        QTest::addRow("not open") << C::NotOpen << QString() << "数据库文件没有打开。";
        QTest::addRow("locked") << C::Locked << said << "数据库文件正被其他程序锁定（其他程序正在写入该文件）。";
        QTest::addRow("read-only") << C::ReadOnly << said << "数据库文件是只读的，修改无法保存。";
        QTest::addRow("read-only folder")
            << C::ReadOnlyFolder << said << "数据库文件所在的文件夹是只读的，修改无法保存。";
        QTest::addRow("not a database") << C::NotADatabase << said << "该文件不是数据库文件，或已损坏。";
        QTest::addRow("corrupt") << C::Corrupt << said << "数据库文件已损坏。";
        QTest::addRow("disk full") << C::DiskFull << said << "磁盘已满，修改无法保存。";
        QTest::addRow("I/O error, with SQLite's note") << C::IoError << said << "读写数据库文件时出错。" + note;
        // With an empty detail the note is left out altogether, brackets included.
        QTest::addRow("I/O error, nothing said") << C::IoError << QString() << "读写数据库文件时出错。";
        QTest::addRow("cannot open") << C::CannotOpen << said << "无法读写数据库文件或它所在的文件夹。";
        QTest::addRow("out of memory") << C::OutOfMemory << said << "内存不足。";
        QTest::addRow("missing table") << C::MissingTable << "题库"
                                       << "数据库中缺少表“题库”。";
        QTest::addRow("missing field") << C::MissingField << "是否抽过"
                                       << "数据库中缺少字段“是否抽过”。";
        QTest::addRow("schema changed") << C::SchemaChanged << said << "其他程序正在改动数据库中的表，请稍后再试。";
        QTest::addRow("refused") << C::Refused << said << "数据库拒绝了这一修改。" + note;
        QTest::addRow("too big") << C::TooBig << said << "内容太长，数据库无法保存。";
        QTest::addRow("engine error") << C::EngineError << said << "数据库操作失败。" + note;
        QTest::addRow("no current record")
            << C::NoCurrentRecord << QString() << "没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。";
        QTest::addRow("record gone") << C::RecordGone << QString() << "这一行已不在表中，可能已被其他程序删除。";
        QTest::addRow("no such field") << C::NoSuchField << "选手"
                                       << "查询结果中没有字段“选手”。";
        QTest::addRow("key") << C::KeyNotWritable << "编号"
                             << "字段“编号”是数据库分配的编号，不能写入。";
        QTest::addRow("not writable") << C::NotWritable << QString() << "查询结果中的这些值不来自一张表，不能写回。";
        QTest::addRow("no table to append to")
            << C::NoTableToAppend << QString() << "查询结果中的这些值不来自一张表，不能添加记录。";
        // The condition contains "%1", the mark that QString::arg() replaces. It has to come out
        // as it went in, so a detail must not be put into the text before another arg() call that
        // could fill it.
        QTest::addRow("unsupported filter, a condition holding a placeholder") << C::UnsupportedFilter << "分值>%1"
                                                                               << "无法按条件“分值>%1”筛选记录。";
        QTest::addRow("wrong parameter count")
            << C::WrongParameterCount << QString() << "程序出错：语句的参数个数不对。";
        QTest::addRow("several statements") << C::SeveralStatements << QString() << "程序出错：一次只能执行一条语句。";
        QTest::addRow("empty statement") << C::EmptyStatement << QString() << "程序出错：语句是空的。";
        QTest::addRow("returns rows") << C::ReturnsRows << QString() << "程序出错：该语句返回记录，应当用打开来运行。";
        QTest::addRow("cannot bind") << C::CannotBind << said << "程序出错：无法把数值交给数据库。" + note;
        QTest::addRow("mismatched columns")
            << C::MismatchedColumns << QString() << "查询字段的数量+1，列标题的数量，列宽的数量，列类型的数量不一致。";
        // A table named without fields stands for a table that is missing as a whole.
        QTest::addRow("schema: one table missing")
            << C::SchemaIncomplete << platform::tableAndFields("分数") << "数据库中缺少表“分数”。";
        // The detail has one line per table: 题库 with two fields, then 分数 and 其他 with none. The
        // words regroup them: the missing tables share the first sentence, though 题库 came first in
        // the detail, and the table that lacks fields gets a line of its own after it.
        QTest::addRow("schema: tables missing and fields missing of another")
            << C::SchemaIncomplete
            << platform::tableAndFields("题库", {"限时", "分值"}) + "\n" + platform::tableAndFields("分数") + "\n" +
                   platform::tableAndFields("其他")
            << "数据库中缺少表“分数”、“其他”。\n表“题库”缺少字段“限时”、“分值”。";
        QTest::addRow("fields not found") << C::FieldsNotFound << platform::tableAndFields("分数", {"分数", "选手"})
                                          << "表“分数”中没有字段“分数”、“选手”";
        // The path is the detail here and again holds "%1", which must reach the operator
        // unchanged.
        QTest::addRow("connected read-only, a file name holding a placeholder")
            << C::ConnectedReadOnly << "/data/%1.mdb"
            << "数据库文件是只读的：/data/"
               "%1.mdb\n题目和分数可以读取，但任何修改（包括把抽中的题标记为已抽过）都无法保存。";
        QTest::addRow("connected while locked")
            << C::ConnectedWhileLocked << "/data/data.mdb"
            << "数据库文件正被其他程序锁定：/data/"
               "data.mdb\n其他程序正在写入该文件，在它结束之前无法读取或保存题目和分数。";
        // It opens with the same words as the row above, but what follows differs: there neither
        // reading nor saving is possible until the other program is done, here only changes have
        // to wait.
        QTest::addRow("connected while written")
            << C::ConnectedWhileWriting << "/data/data.mdb"
            << "数据库文件正被其他程序锁定：/data/"
               "data.mdb\n其他程序正在修改该文件，在它结束之前任何修改（包括把抽中的题"
               "标记为已抽过）都无法保存。";
        QTest::addRow("file not read") << C::FileNotRead << "/a/b.jpg"
                                       << "无法读取文件“/a/b.jpg”。";
        QTest::addRow("file not written") << C::FileNotWritten << "/a/font.ini"
                                          << "无法写入文件“/a/font.ini”。";
        QTest::addRow("line break in a value") << C::LineBreakInValue << "q"
                                               << "设置“q”的值中有换行，无法写入设置文件。";
    }
    void eachCodeHasItsWords() {
        QFETCH(platform::FailureCode, code);
        QFETCH(QString, detail);
        QFETCH(QString, words);
        QCOMPARE(platform::reasonForOperator({code, detail}), words);
    }

    // A database message: what could not be done with which file, and why on the next line.
    void eachTaskNamesTheFile_data() {
        QTest::addColumn<platform::DatabaseTask>("task");
        QTest::addColumn<QString>("starts");
        using T = platform::DatabaseTask;
        QTest::addRow("connect") << T::Connect << "无法打开数据库文件：";
        QTest::addRow("read questions") << T::ReadQuestions << "无法从数据库文件读取题目：";
        // This opening also tells the operator what follows from the failure, that the question
        // may be drawn again, before it names the file.
        QTest::addRow("mark drawn") << T::MarkDrawn
                                    << "无法在题库中把此题标记为已抽过，它可能会被再次抽到。请检查数据库文件：";
        QTest::addRow("read bank") << T::ReadBank << "无法读取题库：";
        QTest::addRow("read teams") << T::ReadTeams << "无法读取各队的分数：";
        QTest::addRow("read contestants") << T::ReadContestants << "无法读取参赛选手：";
    }
    void eachTaskNamesTheFile() {
        QFETCH(platform::DatabaseTask, task);
        QFETCH(QString, starts);
        // A folder may be called "%1" too, so the path is also checked against being taken for a
        // place to fill.
        const QString path = QStringLiteral("/比赛/%1/data.mdb");
        // All tasks get the same failure, so the rows differ in their opening words alone. Its
        // code is one that shows the note, which puts three parts in order: task and path, reason,
        // note.
        const platform::Failure failure{platform::FailureCode::EngineError, QStringLiteral("what SQLite said")};
        QCOMPARE(platform::messageForOperator(task, path, failure),
                 starts + path + QStringLiteral("\n数据库操作失败。\n（数据库报告：what SQLite said）"));
    }

    void sqliteResultCodesGiveFailureCodes_data() {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<platform::FailureCode>("code");
        QTest::addColumn<QString>("detail");
        using C = platform::FailureCode;
        QTest::addRow("busy") << SQLITE_BUSY << "database is locked" << C::Locked << "database is locked";
        // An extended result code carries the basic one in its low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xFF is 5, SQLITE_BUSY. Both must give the same failure code.
        QTest::addRow("busy, a snapshot")
            << SQLITE_BUSY_SNAPSHOT << "database is locked" << C::Locked << "database is locked";
        QTest::addRow("a table locked") << SQLITE_LOCKED << "database table is locked" << C::Locked
                                        << "database table is locked";
        QTest::addRow("read-only") << SQLITE_READONLY << "attempt to write a readonly database" << C::ReadOnly
                                   << "attempt to write a readonly database";
        // Here the low byte alone would mislead: 1544 & 0xFF is 8, plain SQLITE_READONLY, and the
        // operator would be told about the file instead of its folder. The extended code has to be
        // looked at first.
        QTest::addRow("read-only folder") << SQLITE_READONLY_DIRECTORY << "attempt to write a readonly database"
                                          << C::ReadOnlyFolder << "attempt to write a readonly database";
        QTest::addRow("not a database") << SQLITE_NOTADB << "file is not a database" << C::NotADatabase
                                        << "file is not a database";
        QTest::addRow("corrupt") << SQLITE_CORRUPT << "database disk image is malformed" << C::Corrupt
                                 << "database disk image is malformed";
        QTest::addRow("write failed") << SQLITE_IOERR_WRITE << "disk I/O error" << C::IoError << "disk I/O error";
        // The same holds for this one: its low byte is 10, SQLITE_IOERR, yet the cause is memory
        // and not the disk.
        QTest::addRow("no memory for I/O")
            << SQLITE_IOERR_NOMEM << "out of memory" << C::OutOfMemory << "out of memory";
        QTest::addRow("full") << SQLITE_FULL << "database or disk is full" << C::DiskFull << "database or disk is full";
        QTest::addRow("cannot open") << SQLITE_CANTOPEN << "unable to open database file" << C::CannotOpen
                                     << "unable to open database file";
        QTest::addRow("no memory") << SQLITE_NOMEM << "out of memory" << C::OutOfMemory << "out of memory";
        QTest::addRow("schema changed") << SQLITE_SCHEMA << "database schema has changed" << C::SchemaChanged
                                        << "database schema has changed";
        // Constraint failures of different kinds share one failure code. The message is kept as
        // the detail because it is what tells them apart, and for a trigger it is text that the
        // trigger itself supplies.
        QTest::addRow("a trigger refused") << SQLITE_CONSTRAINT_TRIGGER << "分数表只读" << C::Refused << "分数表只读";
        QTest::addRow("a key taken twice") << SQLITE_CONSTRAINT_PRIMARYKEY << "UNIQUE constraint failed: 分数.id"
                                           << C::Refused << "UNIQUE constraint failed: 分数.id";
        QTest::addRow("too big") << SQLITE_TOOBIG << "string or blob too big" << C::TooBig << "string or blob too big";
        // SQLITE_ERROR covers many causes, so the message has to decide. "no such table: main.题库"
        // loses its opening and the schema name "main.", which leaves 题库, the bare name that the
        // operator's words put in quotes.
        QTest::addRow("missing table") << SQLITE_ERROR << "no such table: main.题库" << C::MissingTable << "题库";
        QTest::addRow("missing field") << SQLITE_ERROR << "no such column: 分值" << C::MissingField << "分值";
        // A message of neither known form keeps the general code and is passed on whole.
        QTest::addRow("syntax") << SQLITE_ERROR << "near \"from\": syntax error" << C::EngineError
                                << "near \"from\": syntax error";
        // A caller that asks for a failure must get one: even SQLITE_OK becomes an engine error,
        // so that it is not turned into the code that has no words.
        QTest::addRow("a failure said to be none") << SQLITE_OK << "not an error" << C::EngineError << "not an error";
    }
    void sqliteResultCodesGiveFailureCodes() {
        QFETCH(int, resultCode);
        QFETCH(QString, message);
        QFETCH(platform::FailureCode, code);
        QFETCH(QString, detail);
        const platform::Failure failure = platform::failureOf(resultCode, message);
        QCOMPARE(failure.code, code);
        QCOMPARE(failure.detail, detail);
    }

    // The first column names a branch in the test below. A new row needs a branch with exactly
    // that name, since nothing would otherwise set the failure that is checked at the end.
    void eachFailureReachesTheOperatorInChinese_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words"); // "…" ends words that go on with SQLite's note
        QTest::addRow("file locked by another program's write")
            << "locked"
            << "数据库文件正被其他程序锁定（其他程序正在写入该文件）。";
        QTest::addRow("write on a read-only file") << "read-only"
                                                   << "数据库文件是只读的，修改无法保存。";
        QTest::addRow("file overwritten with what is no database") << "not a database"
                                                                   << "该文件不是数据库文件，或已损坏。";
        QTest::addRow("statement on a closed connection") << "closed"
                                                          << "数据库文件没有打开。";
        QTest::addRow("the row was deleted after it was read") << "row gone"
                                                               << "这一行已不在表中，可能已被其他程序删除。";
        QTest::addRow("read with no current record")
            << "read without record"
            << "没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。";
        QTest::addRow("write with no current record")
            << "write without record"
            << "没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。";
        QTest::addRow("table the file lacks") << "missing table"
                                              << "数据库中缺少表“没有这张表”。";
        QTest::addRow("field the table lacks") << "missing field"
                                               << "数据库中缺少字段“无此字段”。";
        QTest::addRow("write of a field the result lacks") << "field not in result"
                                                           << "查询结果中没有字段“没有的字段”。";
        QTest::addRow("write of the table's key") << "key"
                                                  << "字段“id”是数据库分配的编号，不能写入。";
        QTest::addRow("write of a computed field") << "not writable"
                                                   << "查询结果中的这些值不来自一张表，不能写回。";
        QTest::addRow("store with no table to append to") << "no table"
                                                          << "查询结果中的这些值不来自一张表，不能添加记录。";
        QTest::addRow("filter of another form") << "filter"
                                                << "无法按条件“分值 like 1”筛选记录。";
        QTest::addRow("too few parameters") << "parameters"
                                            << "程序出错：语句的参数个数不对。";
        QTest::addRow("two statements at once") << "two statements"
                                                << "程序出错：一次只能执行一条语句。";
        QTest::addRow("a query run as a change") << "query executed"
                                                 << "程序出错：该语句返回记录，应当用打开来运行。";
        QTest::addRow("statement SQLite cannot compile") << "syntax"
                                                         << "数据库操作失败。\n（数据库报告：…";
    }
    void eachFailureReachesTheOperatorInChinese() {
        QFETCH(QString, failure);
        QFETCH(QString, words);
        // Each row starts from a newly set up file with two contestants, 甲 and 乙; the branches
        // below rely on there being exactly two.
        openFixture({"insert into 分数 (选手, 分数) values ('甲', 1), ('乙', 2)"});
        // Connects again after the file was set up for the failure.
        const auto reconnect = [this] {
            // The record set is closed before the connection it works on, and bound again once
            // there is a new one. A QVERIFY in here returns from the lambda and not from the test,
            // so the caller must check its next step itself.
            set_.close();
            connection_.close();
            QVERIFY(connection_.connect(path_, QString()));
            set_.bind(connection_);
        };
        platform::Failure reported;
        if (failure == "locked") {
            // The fixture's connection was opened before the lock is taken, so it is the query
            // that meets the lock, not connect().
            other_ = std::make_unique<OtherProgramHoldingTheFile>(path_, OtherProgramHoldingTheFile::Lock::WholeFile);
            QVERIFY(other_->held());
            reported = set_.open(QStringLiteral("select * from 分数")).failure();
        } else if (failure == "read-only") {
            // The fixture connected for writing, so the switch has no effect until the file is
            // opened anew. Reading must still work afterwards; the write is the step that fails.
            数据库连接::setReadOnlyOpenForTesting(true);
            reconnect();
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            reported = set_.writeInteger(QStringLiteral("分数"), 5).failure();
        } else if (failure == "not a database") {
            QFile file(path_);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The file is overwritten in place under the open connection. 4096 bytes are enough to
            // destroy the header by which SQLite knows its files, and closing the file puts them
            // on disk before the query looks.
            QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
            file.close();
            reported = set_.open(QStringLiteral("select * from 分数")).failure();
        } else if (failure == "closed") {
            // The record set stays bound to the closed connection, which is the case being tested.
            connection_.close();
            reported = set_.open(QStringLiteral("select * from 分数")).failure();
        } else if (failure == "row gone") {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            // The row is read while it exists, so the set has a current record. When the other
            // program then deletes it, the write finds no row to change, and the reason is that
            // the row is gone, not that there was no current record.
            QVERIFY(set_.readText(QStringLiteral("选手")));
            other_ = std::make_unique<OtherProgramHoldingTheFile>(path_);
            QVERIFY(other_->exec("delete from 分数"));
            reported = set_.writeInteger(QStringLiteral("分数"), 5).failure();
        } else if (failure == "read without record") {
            // Nobody in the fixture is called 丙. An empty result is a successful open; the failure
            // comes with the first read.
            QVERIFY(set_.open(QStringLiteral("select * from 分数 where 选手 = '丙'")));
            reported = set_.readText(QStringLiteral("选手")).failure();
        } else if (failure == "write without record") {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            // Positions count from 0, so with two rows the valid ones are 0 and 1, and 2 lies just
            // past the end.
            set_.moveTo(2);
            reported = set_.writeInteger(QStringLiteral("分数"), 5).failure();
        } else if (failure == "missing table") {
            reported = set_.open(QStringLiteral("select * from 没有这张表")).failure();
        } else if (failure == "missing field") {
            reported = set_.open(QStringLiteral("select 无此字段 from 分数")).failure();
        } else if (failure == "field not in result") {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            reported = set_.writeInteger(QStringLiteral("没有的字段"), 5).failure();
        } else if (failure == "key") {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            reported = set_.writeInteger(QStringLiteral("id"), 5).failure();
        } else if (failure == "not writable") {
            // The field n is in the result, so this is not the "no such field" case: it is refused
            // because a count has no row in a table to be written back to.
            QVERIFY(set_.open(QStringLiteral("select count(*) as n from 分数")));
            reported = set_.writeInteger(QStringLiteral("n"), 5).failure();
        } else if (failure == "no table") {
            QVERIFY(set_.open(QStringLiteral("select 1 as n")));
            set_.append();
            // On an appended record the value is accepted first, even though the result comes from
            // no table. The lack of a table shows when store() has to choose where to put the
            // record.
            QVERIFY(set_.writeInteger(QStringLiteral("n"), 5));
            reported = set_.store().failure();
        } else if (failure == "filter") {
            QVERIFY(set_.open(QStringLiteral("select * from 分数 order by id")));
            reported = set_.filter(QStringLiteral("分值 like 1")).failure();
        } else if (failure == "parameters") {
            reported = set_.open(QStringLiteral("select * from 分数 where 选手 = ?")).failure();
        } else if (failure == "two statements") {
            // The second statement would empty the table. The text is refused as a whole for
            // holding more than one statement.
            reported = set_.open(QStringLiteral("select * from 分数; delete from 分数")).failure();
        } else if (failure == "query executed") {
            // Statements that return rows go through open() and changes through execute(), and
            // mixing them up is reported as an error of the program.
            reported = set_.execute(QStringLiteral("select * from 分数")).failure();
        } else if (failure == "syntax") {
            reported = set_.open(QStringLiteral("select from where")).failure();
        }
        // This catches a branch whose operation succeeded after all; without it the empty words of
        // "no failure" would go on to the comparison.
        QVERIFY(reported.failed());

        const QString shown = platform::reasonForOperator(reported);
        // chopped(1) takes off the "…", so the text must start with "数据库操作失败。", a line break and
        // "（数据库报告：", and end with the closing bracket. What SQLite says in between is left open,
        // as its wording is not ours to fix.
        if (words.endsWith(QStringLiteral("…")))
            QVERIFY2(shown.startsWith(words.chopped(1)) && shown.endsWith(QStringLiteral("）")), qPrintable(shown));
        else
            QCOMPARE(shown, words);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        // Quoted names and the note are taken out first, as both may rightly hold Latin letters:
        // the field "id", or SQLite's English message. Any letter still left belongs to our own
        // words and fails the row.
        QVERIFY2(!withoutNoteAndNames(shown).contains(latin), qPrintable(shown));
    }
};

// No window or clipboard is used, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(DatabaseWordsTest)
#include "tst_database_words.moc"
