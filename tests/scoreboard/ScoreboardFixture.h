#pragma once

#include "platform/dialogs/MessageBox.h"
#include "scoreboard/ScoreboardWindow.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A scoreboard on a database of its own in a fresh working folder, with a connection standing in for the
// contest screen's, a font.ini beside the test program, and message boxes recorded instead of shown. The
// team globals start as the program starts them.
struct ScoreboardFixture {
    ProgramStateGuard state;
    QTemporaryDir workDir;
    QString previousDir = QDir::currentPath();
    QString databasePath;
    数据库连接 screenConnection;
    QList<platform::MessageRecord> messages;
    std::unique_ptr<计分窗口> window;

    ScoreboardFixture() {
        QDir::setCurrent(workDir.path());
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages << m; });
    }

    ~ScoreboardFixture() {
        window.reset();
        QFile::remove(settingsFile());
        QDir::setCurrent(previousDir);
    }

    // The database holds `statements` (see team()); font.ini holds `settings`.
    计分窗口& open(const QStringList& statements, const QByteArray& settings = "[myset]\nq=26\na=38\nmax=400\n") {
        databasePath = makeTestDatabase(workDir.path(), statements);
        writeSettings(settings);
        if (!screenConnection.connect(databasePath, QString()))
            qFatal("the test database cannot be opened");
        return reopen();
    }

    // The same on a file the connection refuses (a table or field missing): the contest screen's connection
    // stays closed, as it does in the program.
    计分窗口& openRefused(const QStringList& statements) {
        databasePath = makeTestDatabase(workDir.path(), statements);
        writeSettings("[myset]\nmax=400\n");
        if (screenConnection.connect(databasePath, QString()))
            qFatal("the test database was meant to be refused");
        return reopen();
    }

    // A fresh scoreboard on the database as it stands, as a second click on "录分" makes one.
    计分窗口& reopen() {
        window.reset();
        window = std::make_unique<计分窗口>(screenConnection);
        return *window;
    }

    static void writeSettings(const QByteArray& settings) {
        QFile file(settingsFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(settings) != settings.size())
            qFatal("font.ini cannot be written");
    }

    static QString settingsFile() { return QDir(QCoreApplication::applicationDirPath()).filePath("font.ini"); }

    static QString team(const QString& name, int score) {
        return QStringLiteral("insert into 分数 (选手, 分数) values ('%1', %2)").arg(name).arg(score);
    }
    static QStringList teams(int count, int score = 100) {
        QStringList statements;
        for (int k = 1; k <= count; ++k)
            statements << team(QStringLiteral("队%1").arg(k), score);
        return statements;
    }

    // What another connection sees in 分数: "id|选手|分数" per row in id order.
    QStringList storedRows() const {
        return queryRows(databasePath, QStringLiteral("select id, 选手, 分数 from 分数 order by id"));
    }

    // Runs a statement through a connection of its own, as another program would.
    void execute(const QString& sql) const {
        OtherProgramHoldingTheFile other(databasePath);
        if (!other.exec(sql))
            qFatal("%s in: %s", other.lastError().toUtf8().constData(), sql.toUtf8().constData());
    }
};
