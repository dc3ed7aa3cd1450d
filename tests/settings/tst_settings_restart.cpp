// The settings window in the real program on a real X server, driven from outside: the saves that need a
// restart end the whole program with exit code 0 and leave nothing behind; the cover picture's save keeps
// it running. The program runs from a copy in a folder of its own, since those saves write beside it.
#include "tests/support/RealProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// The work folder: the program's copy and the samples beside it.
const QStringList kInWorkFolder{"banner.jpg", "contest-draw", "data.mdb", "font.ini", "screen.jpg"};

// Points in the settings window's client area: the group's offset plus the unit's centre.
const QPoint kTitlePathBox(16 + 11 + 82, 14 + 52 + 11);
const QPoint kTitleConfirm(16 + 265 + 32, 14 + 49 + 14);
const QPoint kCoverPathBox(16 + 11 + 82, 126 + 53 + 11);
const QPoint kCoverConfirm(16 + 265 + 32, 126 + 50 + 14);
const QPoint kQuestionSizeBox(16 + 70 + 26, 238 + 34 + 11);
const QPoint kAnswerSizeBox(16 + 187 + 26, 238 + 34 + 11);
const QPoint kFontConfirm(16 + 265 + 32, 238 + 32 + 14);
// On the contest screen: the "设置" button and the title banner.
const QPoint kSettingsButton(127 + 45, 684 + 20);
const QPoint kBanner(512, 60);

} // namespace

class SettingsRestartTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("SettingsRestartTest"); }

private:
    std::unique_ptr<RealProgram> program_;

    QString path(const QString& name) const { return program_->filePath(name); }

    static void replaceText(const QString& window, QPoint box, const QString& text) {
        RealProgram::click(window, box);
        RealProgram::pressKeys({"ctrl+a"});
        RealProgram::type(text);
    }

    // Opens the settings window by a double click on the banner or by its button, and returns it.
    QString openSettings(bool byBanner) {
        const QStringList before = program_->visibleWindows();
        if (byBanner)
            RealProgram::click(program_->mainWindow(), kBanner, 2);
        else
            RealProgram::click(program_->mainWindow(), kSettingsButton);
        return program_->newWindow(before);
    }

    // Answers the message box that the click on `button` brings up.
    void confirmAndAnswer(const QString& settings, QPoint button) {
        const QStringList before = program_->visibleWindows();
        RealProgram::click(settings, button);
        const QString box = program_->newWindow(before);
        QVERIFY(!box.isEmpty());
        RealProgram::pressKeys({"Return"});
    }

    void verifyEndedCleanly() {
        QVERIFY(program_->waitForExit());
        QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_->exitCode(), 0);
        // No temporary file left.
        QCOMPARE(QDir(program_->workFolder()).entryList(QDir::Files | QDir::Hidden), kInWorkFolder);
    }

private slots:
    void init() {
        program_ = std::make_unique<RealProgram>();
        QVERIFY(program_->addSamples({"banner.jpg", "data.mdb", "font.ini", "screen.jpg"}));
        QVERIFY(program_->addProgramCopy());
        QCOMPARE(QDir(program_->workFolder()).entryList(QDir::Files | QDir::Hidden), kInWorkFolder);
        QVERIFY(program_->start());
    }

    void cleanup() { program_.reset(); }

    void opensCentredWithItsFrameSize() {
        const QString settings = openSettings(false);
        QVERIFY(!settings.isEmpty());
        const QSize screen = RealProgram::screenSize();
        QCOMPARE(RealProgram::geometry(settings),
                 QRect((screen.width() - 584) / 2, (screen.height() - 328) / 2, 584, 328));
        QCOMPARE(RealProgram::title(settings), QStringLiteral("参数设置"));
        RealProgram::pressKeys({"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(program_->visibleWindows(), QStringList{program_->mainWindow()}, 10000);
        QVERIFY(program_->isRunning());
    }

    // The cover picture's save closes only the settings window; the font sizes' save then ends the program.
    void coverSaveKeepsRunningThenFontSaveEndsIt() {
        const QString cover = path(QStringLiteral("new-cover.bin"));
        QFile file(cover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(200000, 'c')), 200000);
        file.close();

        QString settings = openSettings(false);
        QVERIFY(!settings.isEmpty());
        replaceText(settings, kCoverPathBox, cover);
        confirmAndAnswer(settings, kCoverConfirm);
        QTRY_COMPARE_WITH_TIMEOUT(program_->visibleWindows(), QStringList{program_->mainWindow()}, 10000);
        QVERIFY(program_->isRunning());
        QCOMPARE(readFile(path(QStringLiteral("screen.jpg"))), QByteArray(200000, 'c'));
        QVERIFY(QFile::remove(cover));

        settings = openSettings(true);
        QVERIFY(!settings.isEmpty());
        replaceText(settings, kQuestionSizeBox, QStringLiteral("30"));
        replaceText(settings, kAnswerSizeBox, QStringLiteral("44"));
        confirmAndAnswer(settings, kFontConfirm);
        verifyEndedCleanly();
        QCOMPARE(readFile(path(QStringLiteral("font.ini"))), QByteArray("[myset]\nq=30\na=44\nmax=400\n"));
    }

    void titlePictureSaveEndsIt() {
        QTemporaryDir elsewhere;
        const QString picture = QDir(elsewhere.path()).filePath(QStringLiteral("banner-2.jpg"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(150000, 'b')), 150000);
        file.close();

        const QString settings = openSettings(true);
        QVERIFY(!settings.isEmpty());
        replaceText(settings, kTitlePathBox, picture);
        confirmAndAnswer(settings, kTitleConfirm);
        verifyEndedCleanly();
        QCOMPARE(readFile(path(QStringLiteral("banner.jpg"))), QByteArray(150000, 'b'));
    }
};

QTEST_GUILESS_MAIN(SettingsRestartTest)
#include "tst_settings_restart.moc"
