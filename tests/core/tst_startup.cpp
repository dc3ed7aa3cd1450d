// Start-up state, the team arrays' bounds, the two directories and the file helpers.
#include "core/BoundedArray.h"
#include "core/Files.h"
#include "core/GlobalState.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Bytes that differ from position to position, so a piece lost, doubled or moved shows.
QByteArray numberedBytes(qint64 size) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251 + i / 251);
    return bytes;
}

// A source whose bytes from `failAt` on cannot be read, as a file on a failing disk or a share that goes
// away; it notes the largest read it is asked for.
class SourceFailingAt : public QIODevice {
public:
    SourceFailingAt(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        largestRead = std::max(largestRead, maxSize);
        const qint64 at = pos();
        if (at >= failAt_ && at < bytes_.size()) {
            setErrorString(QStringLiteral("read failed"));
            return -1;
        }
        const qint64 count = std::min({maxSize, bytes_.size() - at, std::max<qint64>(failAt_ - at, 0)});
        std::memcpy(data, bytes_.constData() + at, static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

} // namespace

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
        s.write(QByteArray("\xff\xd8new picture\0bytes", 19));
        s.close();
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("old");
        t.close();

        using C = platform::FailureCode;
        QCOMPARE(copyFileReplacing(QString(), target).failure().code, C::FileNotRead);
        const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
        const platform::Result<> notRead = copyFileReplacing(missing, target);
        QCOMPARE(notRead.failure().code, C::FileNotRead);
        QCOMPARE(notRead.failure().detail, missing);
        QCOMPARE(readWholeFile(target), QByteArray("old"));

        // A folder chosen as the picture.
        QCOMPARE(copyFileReplacing(dir.path(), target).failure().code, C::FileNotRead);
        // A file that opens but cannot be read: the first bytes of this process's memory are never mapped.
        const platform::Result<> readFailed = copyFileReplacing(QStringLiteral("/proc/self/mem"), target);
        QCOMPARE(readFailed.failure().code, C::FileNotRead);
        QCOMPARE(readFailed.failure().detail, QStringLiteral("/proc/self/mem"));
        QCOMPARE(readWholeFile(target), QByteArray("old"));
        // The other side: the copy cannot be put where it is to go.
        const QString nowhere = dir.filePath(QStringLiteral("no/such/banner.jpg"));
        const platform::Result<> notWritten = copyFileReplacing(source, nowhere);
        QCOMPARE(notWritten.failure().code, C::FileNotWritten);
        QCOMPARE(notWritten.failure().detail, nowhere);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        QCOMPARE(copyFileReplacing(source, dir.filePath(QStringLiteral("taken"))).failure().code, C::FileNotWritten);
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("taken")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"banner.jpg", "new.jpg"}));

        QVERIFY(copyFileReplacing(source, target));
        QCOMPARE(readWholeFile(target), readWholeFile(source));
        QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("missing.jpg"))), QByteArray());
    }

    // A copy goes a piece at a time, whatever the file's size: it is exact at and around the pieces' edges
    // and never asks its source for more than a piece.
    void copyIsExactInPieces_data() {
        QTest::addColumn<qint64>("size");
        QTest::addRow("empty") << qint64{0};
        QTest::addRow("one byte") << qint64{1};
        QTest::addRow("one byte short of a piece") << kCopyPieceSize - 1;
        QTest::addRow("one piece") << kCopyPieceSize;
        QTest::addRow("one byte over a piece") << kCopyPieceSize + 1;
        QTest::addRow("several pieces and a part") << 5 * kCopyPieceSize + 17;
    }
    void copyIsExactInPieces() {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("new.jpg"));
        const QString target = dir.filePath(QStringLiteral("banner.jpg"));
        const QByteArray bytes = numberedBytes(size);
        QVERIFY(writeWholeFile(source, bytes));
        QVERIFY(writeWholeFile(target, "old"));

        QVERIFY(copyFileReplacing(source, target));
        QCOMPARE(readWholeFile(target), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"banner.jpg", "new.jpg"}));

        QVERIFY(writeWholeFile(target, "old"));
        SourceFailingAt device(bytes, size + 1); // never fails
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(copyFileReplacing(device, target));
        QCOMPARE(readWholeFile(target), bytes);
        QVERIFY2(device.largestRead <= kCopyPieceSize, qPrintable(QString::number(device.largestRead)));
    }

    // A source that fails while it is read, at its start or pieces into it: the copy fails and the old file
    // stays whole, with no temporary file left beside it.
    void failingReadKeepsTheOldFile_data() {
        QTest::addColumn<qint64>("failAt"); // the first byte that cannot be read
        QTest::addRow("at the start") << qint64{0};
        QTest::addRow("within the first piece") << qint64{100};
        QTest::addRow("at a piece's edge") << kCopyPieceSize;
        QTest::addRow("pieces into it") << 3 * kCopyPieceSize + 5;
        QTest::addRow("at the last byte") << 4 * kCopyPieceSize - 1;
    }
    void failingReadKeepsTheOldFile() {
        QFETCH(qint64, failAt);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("banner.jpg"));
        QVERIFY(writeWholeFile(target, "old"));
        SourceFailingAt device(numberedBytes(4 * kCopyPieceSize), failAt);
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(copyFileReplacing(device, target).failure().code, platform::FailureCode::FileNotRead);
        QCOMPARE(readWholeFile(target), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"banner.jpg"});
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
