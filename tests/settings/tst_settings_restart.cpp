// The settings window in the real program on a real X server, driven from outside: the saves that need a
// restart end the whole program with exit code 0 and leave nothing behind; the cover picture's save keeps
// it running. The program runs from a copy in a folder of its own, since those saves write beside it.
#include "X11TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList kShipped{"banner.jpg", "contest-draw", "data.mdb", "font.ini", "screen.jpg"};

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

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class SettingsRestartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> program_;
    QString mainWindow_;

    QString pid() const { return QString::number(program_->processId()); }
    QStringList visibleWindows() const {
        return xdotool({"search", "--onlyvisible", "--pid", pid()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    // The window that appears beside `before`, once it has the focus.
    QString newWindow(const QStringList& before) {
        QString appeared;
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && appeared.isEmpty(); QTest::qWait(50)) {
            for (const QString& window : visibleWindows())
                if (!before.contains(window))
                    appeared = window;
        }
        if (!appeared.isEmpty())
            xdotool({"windowfocus", "--sync", appeared});
        return appeared;
    }

    static void click(const QString& window, QPoint at, int times = 1) {
        xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y()), "click",
                 "--repeat", QString::number(times), "--delay", "80", "1"});
    }
    static void replaceText(const QString& window, QPoint box, const QString& text) {
        click(window, box);
        xdotool({"key", "ctrl+a"});
        xdotool({"type", text});
    }

    // Opens the settings window as `how` says and returns it.
    QString openSettings(bool byBanner) {
        const QStringList before = visibleWindows();
        if (byBanner)
            click(mainWindow_, kBanner, 2);
        else
            click(mainWindow_, kSettingsButton);
        return newWindow(before);
    }

    // Answers the message box that the click on `button` brings up.
    void confirmAndAnswer(const QString& settings, QPoint button) {
        const QStringList before = visibleWindows();
        click(settings, button);
        const QString box = newWindow(before);
        QVERIFY(!box.isEmpty());
        xdotool({"key", "Return"});
    }

    void verifyEndedCleanly() {
        QVERIFY(program_->waitForFinished(10000));
        QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_->exitCode(), 0);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), kShipped); // no temporary file
    }

private slots:
    void init() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (scripts/test starts one)");
        folder_ = std::make_unique<QTemporaryDir>();
        for (const QString& name : kShipped)
            QVERIFY(QFile::copy(QStringLiteral(CONTEST_DIST_DIR "/") + name, path(name)));
        QVERIFY(
            QFile::setPermissions(path(QStringLiteral("data.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        program_ = std::make_unique<QProcess>();
        program_->setWorkingDirectory(folder_->path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_->setProcessEnvironment(environment);
        program_->start(path(QStringLiteral("contest-draw")), {});
        QVERIFY(program_->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows().isEmpty(), 15000);
        mainWindow_ = visibleWindows().value(0);
    }

    void cleanup() {
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->kill();
            program_->waitForFinished();
        }
        program_.reset();
        folder_.reset();
    }

    void opensCentredWithItsFrameSize() {
        const QString settings = openSettings(false);
        QVERIFY(!settings.isEmpty());
        const QString geometry = xdotool({"getwindowgeometry", settings});
        QVERIFY2(geometry.contains(QStringLiteral("584x328")), qPrintable(geometry));
        const QStringList screen = xdotool({"getdisplaygeometry"}).split(QLatin1Char(' '));
        const QString centred = QStringLiteral("Position: %1,%2")
                                    .arg((screen.value(0).toInt() - 584) / 2)
                                    .arg((screen.value(1).toInt() - 328) / 2);
        QVERIFY2(geometry.contains(centred), qPrintable(geometry + " / " + centred));
        QCOMPARE(xdotool({"getwindowname", settings}), QStringLiteral("参数设置"));
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), QStringList{mainWindow_}, 10000);
        QCOMPARE(program_->state(), QProcess::Running);
    }

    // The cover picture's save closes only the settings window; the font sizes' save then ends the program.
    void coverSaveKeepsRunningThenFontSaveEndsIt() {
        const QString cover = path(QStringLiteral("new-cover.bin"));
        QFile file(cover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200000, 'c'));
        file.close();

        QString settings = openSettings(false);
        QVERIFY(!settings.isEmpty());
        replaceText(settings, kCoverPathBox, cover);
        confirmAndAnswer(settings, kCoverConfirm);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), QStringList{mainWindow_}, 10000);
        QCOMPARE(program_->state(), QProcess::Running);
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
        file.write(QByteArray(150000, 'b'));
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
