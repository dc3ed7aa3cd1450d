// The question bank window inside the real program on a real X server: opened from the contest screen,
// closed by Esc with the program going on, and saved, which closes the contest screen from inside the
// window's modal loop and ends the process with exit code 0 and no window left.
#include "TestDatabase.h"
#include "X11TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {
// Positions in the client areas: the contest screen's "题库", the bank window's two lower buttons.
const QPoint kBankButton(23 + 45, 684 + 20);
const QPoint kResetButton(392 + 60, 503 + 20);
const QPoint kSaveButton(190 + 60, 503 + 20);

bool execute(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}
} // namespace

class BankRestartTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QProcess program_;
    QString pid_;
    QString contestScreen_;

    QString database() const { return work_.filePath(QStringLiteral("data.mdb")); }
    QStringList visibleWindows() {
        return xdotool({"search", "--onlyvisible", "--pid", pid_}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The window that appeared beside those in `before`, once there is exactly one.
    QString newWindow(const QStringList& before) {
        QString found;
        for (int i = 0; i < 100 && found.isEmpty(); ++i) {
            const QStringList now = visibleWindows();
            QStringList added;
            for (const QString& w : now)
                if (!before.contains(w))
                    added << w;
            if (added.size() == 1)
                found = added.first();
            else
                QTest::qWait(100);
        }
        return found;
    }
    void click(const QString& window, const QPoint& at) {
        // One xdotool run, so the click lands where the pointer was moved (--sync would wait for ever when
        // the pointer is there already).
        xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    QString openBankWindow() {
        const QStringList before = visibleWindows();
        click(contestScreen_, kBankButton);
        return newWindow(before);
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (scripts/test starts one)");
        QVERIFY(QFile::copy(QStringLiteral(CONTEST_DIST_DIR "/data.mdb"), database()));
        QFile::setPermissions(database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(execute(database(), QStringLiteral("update 题库 set 是否抽过='1' where 编号 in (1, 3)")));
        program_.setWorkingDirectory(work_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(environment);
        program_.start(QStringLiteral(CONTEST_DIST_DIR "/contest-draw"), {});
        QVERIFY(program_.waitForStarted());
        pid_ = QString::number(program_.processId());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows().isEmpty(), 15000);
        contestScreen_ = visibleWindows().value(0);
    }

    void cleanupTestCase() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    void escapeClosesTheWindowAndTheProgramGoesOn() {
        const QString bank = openBankWindow();
        QVERIFY(!bank.isEmpty());
        QCOMPARE(xdotool({"getwindowname", bank}), QStringLiteral("题库维护"));
        xdotool({"windowfocus", "--sync", bank});
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), QStringList{contestScreen_}, 10000);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void saveEndsTheProgram() {
        const QStringList before =
            queryRows(database(), QStringLiteral("select 类型,题目,答案,限时,分值 from 题库 order by 编号"));
        const QString bank = openBankWindow();
        QVERIFY(!bank.isEmpty());
        click(bank, kResetButton);
        click(bank, kSaveButton);
        const QString message = newWindow({contestScreen_, bank});
        QVERIFY(!message.isEmpty());
        xdotool({"windowfocus", "--sync", message});
        xdotool({"key", "Return"});

        QVERIFY(program_.waitForFinished(10000));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
        QVERIFY(visibleWindows().isEmpty());
        // The bank was saved whole, with every drawn flag reset.
        QCOMPARE(queryRows(database(), QStringLiteral("select 类型,题目,答案,限时,分值 from 题库 order by 编号")),
                 before);
        QCOMPARE(queryRows(database(), QStringLiteral("select count(*) from 题库 where 是否抽过<>'0'")),
                 QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(BankRestartTest)
#include "tst_bank_restart.moc"
