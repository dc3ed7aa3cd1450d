// Start-up state, the team arrays' bounds, the two directories and the file helpers.
#include "BoundedArray.h"
#include "Files.h"
#include "GlobalState.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the start-up code and the file helpers for real, on temporary folders and with a second
// process. The name and score arrays are globals that outlive a test, so a test that uses them
// calls 初始化全局数组() first and does not depend on the order of the slots.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void arraysStartEmpty() {
        初始化全局数组();
        QCOMPARE(队伍分数.at(1), 0);
        QCOMPARE(队伍名称.at(1), QString());
        QCOMPARE(队伍分数.size(), 10);
    }

    void accessOutsideBoundsIsNeverCarriedOut_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("inside");
        QTest::addRow("0") << 0 << false;
        QTest::addRow("1") << 1 << true;
        QTest::addRow("10") << 10 << true;
        QTest::addRow("11") << 11 << false;
        QTest::addRow("-1") << -1 << false;
    }
    void accessOutsideBoundsIsNeverCarriedOut() {
        QFETCH(int, index);
        QFETCH(bool, inside);
        BoundedArray<int, 10> scores;
        // Slot k starts as 10 times k, so no slot holds -5 or 0 and a stray write shows. For index
        // 10 the write succeeds and the other nine keep 10 to 90; for 11 it is refused, at(11)
        // gives 0 and the loop below checks all ten.
        for (int k = 1; k <= 10; ++k)
            QVERIFY(scores.set(k, k * 10));
        QCOMPARE(scores.set(index, -5), inside);
        QCOMPARE(scores.at(index), inside ? -5 : 0);
        // Nothing outside the one slot changed.
        for (int k = 1; k <= 10; ++k) {
            if (k != index)
                QCOMPARE(scores.at(k), k * 10);
        }
    }

    void slotsKeepValuesAcrossLoads() {
        初始化全局数组();
        for (int k = 1; k <= 5; ++k)
            QVERIFY(队伍名称.set(k, QStringLiteral("队%1").arg(k)));
        // The second, shorter load replaces slots 1 to 3 and leaves 队4 and 队5 from the first,
        // which last until 退出清理().
        for (int k = 1; k <= 3; ++k)
            QVERIFY(队伍名称.set(k, QStringLiteral("新%1").arg(k)));
        QCOMPARE(队伍名称.at(4), QStringLiteral("队4"));
        QCOMPARE(队伍名称.at(5), QStringLiteral("队5"));
        退出清理();
        QCOMPARE(队伍名称.at(4), QString());
    }

    void directoriesFollowProgramAndWorkingFolder() {
        QTemporaryDir elsewhere;
        QProcess process;
        // The child must run in a folder other than the program's own; if both were the same,
        // mixing up the two directories would go unnoticed.
        process.setWorkingDirectory(elsewhere.path());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/print_directories"), {});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Guards the indexes 0 to 3 used below, since a failed QVERIFY returns from the test at
        // once.
        QVERIFY(lines.size() >= 4);
        // Canonical paths resolve symbolic links, so a temporary folder reached through a link
        // still compares equal. They also drop a trailing slash, which is why the slash checks
        // below use the raw lines.
        const QString programDir = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
        const QString workDir = QDir(elsewhere.path()).canonicalPath();
        QCOMPARE(QDir(lines[0]).canonicalPath(), programDir);
        QCOMPARE(QDir(lines[1]).canonicalPath(), workDir);
        QVERIFY(!lines[0].endsWith(QLatin1Char('/')));
        QVERIFY(!lines[1].endsWith(QLatin1Char('/')));
        QCOMPARE(lines[2], lines[0] + QStringLiteral("/font.ini"));
        QCOMPARE(lines[3], lines[1] + QStringLiteral("/data.mdb"));
    }

    void copyReplacesOrLeavesOldFile() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("new.jpg"));
        const QString target = dir.filePath(QStringLiteral("banner.jpg"));
        QFile s(source);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // The length is given because the literal holds a zero byte: 2 + 11 + 1 + 5 = 19. Without
        // it the array would end after 13 bytes.
        s.write(QByteArray("\xff\xd8new picture\0bytes", 19));
        // Closing flushes the buffered bytes; copied before that, the source could still be empty
        // on disk.
        s.close();
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("old");
        t.close();

        QVERIFY(!copyFileReplacing(QString(), target));
        QVERIFY(!copyFileReplacing(dir.filePath(QStringLiteral("missing.jpg")), target));
        QCOMPARE(readWholeFile(target), QByteArray("old"));

        QVERIFY(copyFileReplacing(source, target));
        QCOMPARE(readWholeFile(target), readWholeFile(source));
        QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("missing.jpg"))), QByteArray());
    }

    void writeWholeFileReplacesExactlyOrFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("font.ini"));
        const QByteArray longer("[myset]\nq=30\na=40\nmax=400\n");
        QVERIFY(writeWholeFile(path, longer));
        QCOMPARE(readWholeFile(path), longer);

        // A shorter content leaves no tail of the old one; bytes pass unchanged, a zero byte included.
        const QByteArray shorter("q=\0x", 4);
        QVERIFY(writeWholeFile(path, shorter));
        QCOMPARE(readWholeFile(path), shorter);

        QVERIFY(writeWholeFile(path, QByteArray()));
        // readWholeFile gives empty bytes for a missing file too, so existence and size are
        // checked apart from it.
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);

        // A folder that is missing is not made, and a folder in the file's place stays a folder.
        QVERIFY(!writeWholeFile(dir.filePath(QStringLiteral("no/such/font.ini")), longer));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        QVERIFY(!writeWholeFile(dir.filePath(QStringLiteral("taken")), longer));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
        // The filter leaves out the folder "taken" but lists hidden files, so a temporary file
        // left behind by one of the writes would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("font.ini")});
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
