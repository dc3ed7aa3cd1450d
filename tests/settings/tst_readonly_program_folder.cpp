// The saves of the settings window in a program folder that the program may not write: each says so in
// an error box and closes nothing, and the old files stay whole with nothing left beside them. As root a
// folder's permissions stop no write, so the window then runs as the unprivileged user "nobody".
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// Runs a save in a separate helper process whose own folder is write-protected, then judges it by
// the lines the helper printed and by what the folder holds. The test builds a temporary tree with
// a program and a work folder, locks the program folder, starts the helper with a group name and a
// picture path, and unlocks the folder again before it looks at the results. Each data row repeats
// this with a new tree, so no row sees files of another.
constexpr auto kReadable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr auto kRunnable = kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
// Reading and passing through stay allowed while nobody may write, so files inside can be opened
// and listed, but none can be created, renamed or removed.
constexpr auto kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Permissions are set explicitly after the write, so the user the helper runs as can read the file
// whatever the umask of the test's own user is.
bool writeReadable(const QString& path, const QByteArray& bytes) {
    return writeFile(path, bytes) && QFile::setPermissions(path, kReadable);
}
} // namespace

class ReadOnlyProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void saveIsRefusedAndNothingCloses_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("file");
        QTest::addRow("title picture") << "title"
                                       << "banner.jpg";
        QTest::addRow("cover picture") << "cover"
                                       << "screen.jpg";
        QTest::addRow("font sizes") << "font"
                                    << "font.ini";
    }
    void saveIsRefusedAndNothingCloses() {
        QFETCH(QString, group);
        QFETCH(QString, file);
        const bool asRoot = geteuid() == 0;
        if (asRoot && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root needs setpriv to drop to an unprivileged user");

        QTemporaryDir base;
        // QTemporaryDir makes its folder accessible to the owner alone; without this the
        // unprivileged user could not even reach the helper inside it.
        QVERIFY(QFile::setPermissions(base.path(), kReadOnlyFolder | QFileDevice::WriteOwner));
        const QDir root(base.path());
        QVERIFY(root.mkdir(QStringLiteral("program")) && root.mkdir(QStringLiteral("work")));
        const QString program = root.filePath(QStringLiteral("program"));
        const QString work = root.filePath(QStringLiteral("work"));
        const QString helper = QDir(program).filePath(QStringLiteral("settings_save_helper"));
        // The copy makes the program folder the helper's own application folder, which is where
        // its window looks for font.ini and the pictures.
        QVERIFY(QFile::copy(QStringLiteral(SETTINGS_SAVE_HELPER), helper));
        QVERIFY(QFile::setPermissions(helper, kRunnable));

        const QByteArray oldIni("[myset]\nq=26\na=38\nmax=400\n");
        QVERIFY(writeReadable(QDir(program).filePath(QStringLiteral("font.ini")), oldIni));
        QVERIFY(writeReadable(QDir(program).filePath(QStringLiteral("banner.jpg")), "old banner"));
        QVERIFY(writeReadable(QDir(program).filePath(QStringLiteral("screen.jpg")), "old cover"));
        const QByteArray before = readFile(QDir(program).filePath(file));
        // The database may be written: only the program folder is write-protected here.
        QVERIFY(QFile::setPermissions(makeTestDatabase(work, {}),
                                      kReadable | QFileDevice::WriteGroup | QFileDevice::WriteOther));
        const QString source = root.filePath(QStringLiteral("new.jpg"));
        QVERIFY(writeReadable(source, "the new picture"));
        // Hidden files are listed too, so a temporary file with a leading dot would show up as a
        // difference after the save.
        const QStringList folderBefore = QDir(program).entryList(QDir::Files | QDir::Hidden);

        // The lock comes after everything has been put in place, because from here on a test
        // without root rights could not add files to the folder either.
        QVERIFY(QFile::setPermissions(program, kReadOnlyFolder));
        QProcess process;
        process.setWorkingDirectory(work);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The variable names a folder of the calling user, which does not belong to the user the
        // helper may run as.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(environment);
        const QStringList arguments{group, source};
        if (asRoot)
            process.start(QStringLiteral("setpriv"),
                          QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", helper} + arguments);
        else
            process.start(helper, arguments);
        QVERIFY(process.waitForFinished(30000));
        // Write permission returns before the checks below, since a failing check leaves the
        // function at once and QTemporaryDir must still be able to empty the folder.
        QVERIFY(QFile::setPermissions(program, kReadOnlyFolder | QFileDevice::WriteOwner));
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromUtf8(process.readAllStandardError())));

        const QStringList messages = lines.filter(QRegularExpression(QStringLiteral("^message\\|")));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(QStringLiteral("message|错误|")), qPrintable(messages[0]));
        QVERIFY(!lines.contains(QStringLiteral("contest-screen-closed")));
        // The helper prints the window's state as its last line, and the single message found
        // above guarantees that the list is not empty.
        QCOMPARE(lines.last(), QStringLiteral("window-open"));
        QCOMPARE(readFile(QDir(program).filePath(file)), before);
        QCOMPARE(QDir(program).entryList(QDir::Files | QDir::Hidden), folderBefore);
    }
};

// A QCoreApplication is enough here, as the window lives in the helper process.
QTEST_GUILESS_MAIN(ReadOnlyProgramFolderTest)
#include "tst_readonly_program_folder.moc"
