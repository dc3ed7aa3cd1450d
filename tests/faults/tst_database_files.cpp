// Every window that opens data.mdb, on a file it cannot use as it should: missing, empty, not a database,
// cut short, lacking a table or a field, write-protected, or held by another program's write. Each window
// starts, says in its "错误" box what is wrong with which file, refuses the write it was asked for with a
// word, never crashes or hangs, and leaves the file exactly as it was (or absent). The four windows run at
// once, each in a helper program of its own on a copy of its own.
#include "tests/faults/FaultHelper.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <map>
#include <memory>

namespace {

const QStringList kWindows{"contest", "scoreboard", "bank", "settings"};

QStringList soundFile() {
    return {insertQuestion({.type = "必答题", .title = "一", .answer = "甲"}),
            insertQuestion({.type = "必答题", .title = "二", .answer = "乙"}),
            "insert into 分数 (选手, 分数) values ('红队', 100)", "insert into 分数 (选手, 分数) values ('蓝队', 200)"};
}

// Bytes that no program reads as a database, the same on every run.
QByteArray noise(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// One window's run: its folder, the file's bytes before, and the helper.
struct WindowRun {
    QString window;
    QString folder;
    QString path;
    bool existed = false;
    QByteArray before;
    std::unique_ptr<OtherProgramHoldingTheFile> other;
    std::unique_ptr<QProcess> helper;

    WindowRun() = default;
    WindowRun(WindowRun&&) = default;
    ~WindowRun() {
        if (helper && helper->state() != QProcess::NotRunning) {
            helper->kill();
            helper->waitForFinished(5000);
        }
    }
};

// A message box as the helper printed it: "message|<title>|<text>", line breaks written as "\n".
struct Box {
    QString title;
    QString text;
};
QList<Box> boxesOf(const QStringList& lines) {
    QList<Box> boxes;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() >= 3 && parts[0] == QStringLiteral("message"))
            boxes.append({parts[1], parts.mid(2).join(QLatin1Char('|')).replace(QStringLiteral("\\n"), "\n")});
    }
    return boxes;
}

const QString kLockedWhole =
    QStringLiteral("数据库文件正被其他程序锁定：%1\n其他程序正在写入该文件，在它结束之前无法读取或保存题目和分数。");
const QString kLockedReason = QStringLiteral("数据库文件正被其他程序锁定（其他程序正在写入该文件）。");

} // namespace

class DatabaseFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir base_;

private slots:
    void initTestCase() {
        // The unprivileged user must reach the folders to read the files in them.
        QVERIFY(QFile::setPermissions(base_.path(), QFile::permissions(base_.path()) | QFileDevice::ReadOther |
                                                        QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                        QFileDevice::ExeGroup));
    }

    void eachWindowSaysWhatIsWrongAndChangesNothing_data() {
        QTest::addColumn<QString>("condition");
        // The first box of each window; "%1" is the file's path. Where a window words it its own way, the
        // row's map holds that window's text.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QVariantMap>("byWindow");
        // Whether the window could read the file, so that the write it then tries fails with a box of its own.
        QTest::addColumn<bool>("readable");
        const QString refused = QStringLiteral("无法打开数据库文件：%1\n");
        QTest::addRow("missing") << "missing" << refused + "文件不存在。" << QVariantMap() << false;
        QTest::addRow("empty, 0 bytes") << "empty" << refused + "数据库中缺少表“题库”、“分数”。" << QVariantMap()
                                        << false;
        QTest::addRow("random bytes") << "noise" << refused + "该文件不是数据库文件，或已损坏。" << QVariantMap()
                                      << false;
        QTest::addRow("cut short at half its length")
            << "truncated" << refused + "数据库文件已损坏。" << QVariantMap() << false;
        QTest::addRow("no table 题库") << "drop table 题库" << refused + "数据库中缺少表“题库”。" << QVariantMap()
                                       << false;
        QTest::addRow("no field 选手") << "alter table 分数 drop column 选手" << refused + "表“分数”缺少字段“选手”。"
                                       << QVariantMap() << false;
        QTest::addRow("write-protected")
            << "read-only"
            << "数据库文件是只读的：%1\n题目和分数可以读取，但任何修改（包括把抽中的题标记为已抽过）都无法保存。"
            << QVariantMap() << true;
        QTest::addRow("another program's write under way")
            << "begin immediate; update 分数 set 分数 = 0"
            << "数据库文件正被其他程序锁定：%"
               "1\n其他程序正在修改该文件，在它结束之前任何修改（包括把抽中的题标记为已抽过）"
               "都无法保存。"
            << QVariantMap() << true;
        QTest::addRow("another program holding the whole file")
            << "begin exclusive" << kLockedWhole
            << QVariantMap{{"scoreboard", "无法读取各队的分数：%1\n" + kLockedReason},
                           {"bank", "无法读取题库：%1\n" + kLockedReason},
                           {"settings", "无法读取参赛选手：%1\n" + kLockedReason}}
            << false;
    }
    void eachWindowSaysWhatIsWrongAndChangesNothing() {
        QFETCH(QString, condition);
        QFETCH(QString, expected);
        QFETCH(QVariantMap, byWindow);
        QFETCH(bool, readable);
        const bool readOnly = condition == QStringLiteral("read-only");
        const bool asRoot = geteuid() == 0;
        if (readOnly && asRoot && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root needs setpriv to drop to an unprivileged user");

        std::vector<WindowRun> runs;
        for (const QString& window : kWindows) {
            WindowRun run;
            run.window = window;
            run.folder = QDir(base_.path()).filePath(QString::fromUtf8(QTest::currentDataTag()) + "-" + window);
            QVERIFY(QDir().mkpath(run.folder));
            QVERIFY(QFile::setPermissions(run.folder, QFile::permissions(base_.path())));
            run.path = QDir(run.folder).filePath(QStringLiteral("data.mdb"));
            if (condition == QStringLiteral("empty")) {
                QVERIFY(writeFile(run.path, {}));
            } else if (condition == QStringLiteral("noise")) {
                QVERIFY(writeFile(run.path, noise(8192)));
            } else if (condition != QStringLiteral("missing")) {
                const bool changesSchema = condition.startsWith("drop") || condition.startsWith("alter");
                QStringList statements = soundFile();
                if (condition == QStringLiteral("truncated"))
                    statements << QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                                 "where i < 300) insert into 题库 (题目) select printf('%.200c', 'x') "
                                                 "from n");
                if (changesSchema)
                    statements << condition;
                makeTestDatabase(run.folder, statements);
                if (condition == QStringLiteral("truncated")) {
                    const QByteArray whole = readFile(run.path);
                    QVERIFY(whole.size() > 16 * 4096);
                    QVERIFY(writeFile(run.path, whole.left(whole.size() / 2 + 100)));
                }
                if (readOnly && !asRoot)
                    QVERIFY(QFile::setPermissions(run.path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            }
            run.existed = QFile::exists(run.path);
            run.before = readFile(run.path);
            if (condition.startsWith(QStringLiteral("begin"))) {
                run.other = std::make_unique<OtherProgramHoldingTheFile>(run.path, condition);
                QVERIFY(run.other->held());
            }
            runs.push_back(std::move(run));
        }

        QElapsedTimer clock;
        clock.start();
        for (WindowRun& run : runs)
            run.helper =
                startFaultHelper(QStringLiteral(FAULT_HELPER), {"open", run.window}, run.folder, readOnly && asRoot);
        for (WindowRun& run : runs) {
            const QString label = run.window + QStringLiteral(": ");
            // Each statement on a locked file gives up after about a second; none waits longer.
            QVERIFY2(run.helper->waitForFinished(20000), qPrintable(label + "no end"));
            run.other.reset();
            QVERIFY2(run.helper->exitStatus() == QProcess::NormalExit && run.helper->exitCode() == 0,
                     qPrintable(label + QString::fromUtf8(run.helper->readAllStandardError())));
            const QStringList lines = outputLines(*run.helper);
            QVERIFY2(!lines.isEmpty() && lines.last() == QStringLiteral("done"), qPrintable(label + lines.join('\n')));
            const QList<Box> boxes = boxesOf(lines.mid(0, lines.size() - 1));
            QVERIFY2(!boxes.isEmpty(), qPrintable(label + "no box"));

            QCOMPARE(boxes[0].title, QStringLiteral("错误"));
            QCOMPARE(boxes[0].text, byWindow.value(run.window, expected).toString().arg(run.path));
            // The write it tried was refused with a box of its own (a scoreboard without teams has no button).
            if (readable || run.window != QStringLiteral("scoreboard")) {
                QVERIFY2(boxes.size() >= 2, qPrintable(label + lines.join('\n')));
                QCOMPARE(boxes.last().title, QStringLiteral("错误"));
            }
            // In the operator's words: no English of the database engine, once the file's path is taken out.
            static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
            for (const Box& box : boxes)
                QVERIFY2(!QString(box.text).remove(run.path).contains(latin), qPrintable(label + box.text));

            QCOMPARE(QFile::exists(run.path), run.existed);
            QVERIFY2(readFile(run.path) == run.before, qPrintable(label + "the file changed"));
            QCOMPARE(QDir(run.folder).entryList(QDir::Files | QDir::Hidden),
                     run.existed ? QStringList{"data.mdb"} : QStringList{});
        }
        qInfo("four windows in %lld ms", static_cast<long long>(clock.elapsed()));
    }
};

QTEST_GUILESS_MAIN(DatabaseFilesTest)
#include "tst_database_files.moc"
