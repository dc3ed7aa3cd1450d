#pragma once

#include "contest/MainWindow.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/hotkeys/InProgramHotkeys.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A contest screen on a database of its own in a fresh working folder, with message boxes recorded
// instead of shown. Its keys are registered with a hotkey service of its own (a key can be had once per
// service), unless the test has put the service it wants in place.
struct ContestFixture {
    enum class Keys { OwnService, AsInstalled };

    ProgramStateGuard state;
    Keys keys;
    QTemporaryDir workDir;
    QString previousDir = QDir::currentPath();
    QString databasePath;
    QList<platform::MessageRecord> messages;
    std::unique_ptr<主窗口> window;

    explicit ContestFixture(Keys service = Keys::OwnService) : keys(service) {
        if (service == Keys::OwnService)
            platform::setHotkeyServiceForTesting(std::make_unique<platform::InProgramHotkeyService>());
        QDir::setCurrent(workDir.path());
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages << m; });
    }

    ~ContestFixture() {
        window.reset();
        QDir::setCurrent(previousDir);
    }

    主窗口& open(const QStringList& statements) {
        databasePath = makeTestDatabase(workDir.path(), statements);
        window = std::make_unique<主窗口>();
        return *window;
    }

    // Opens "cover", "scoreboard", "bank" or "settings" as the operator does, through the contest screen's
    // opener; the modal handler receives the window.
    void openFromScreen(const QString& name) {
        if (name == "cover")
            window->播放封面();
        else if (name == "scoreboard")
            window->打开录分();
        else if (name == "bank")
            window->打开题库();
        else
            window->打开设置();
    }

    static QString question(const QString& type, const QString& title, const QString& limit = QStringLiteral("30"),
                            const QString& points = QString(), const QString& drawn = QStringLiteral("0")) {
        return insertQuestion({.type = type,
                               .title = title,
                               .answer = title + QStringLiteral("的答案"),
                               .limit = limit,
                               .points = points,
                               .drawn = drawn});
    }

    // Three undrawn compulsory questions and a drawn one, one quick-answer question, and risk questions worth
    // 10, 20 (two), 30 and 15.
    static QStringList sampleBank() {
        return {question("必答题", "必1"),
                question("必答题", "必2"),
                question("必答题", "必3"),
                question("必答题", "必旧", "30", "", "1"),
                question("抢答题", "抢1"),
                question("风险题", "险10", "45", "10"),
                question("风险题", "险20a", "45", "20"),
                question("风险题", "险20b", "45", "20"),
                question("风险题", "险30", "45", "30"),
                question("风险题", "险15", "45", "15")};
    }

    QStringList drawnTitles() const {
        return queryRows(databasePath, QStringLiteral("select 题目 from 题库 where 是否抽过='1' order by 编号"));
    }

    // A file beside the test program, where the program looks for font.ini and the pictures.
    static QString besideProgram(const QString& name) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }
};
