#pragma once

#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "settings/ContestantText.h"
#include "settings/SettingsWindow.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A settings window on a database of its own in a fresh working folder, with message boxes recorded and
// file dialogs answered instead of shown. font.ini and the pictures are kept beside the test program,
// where the window looks for them; the fixture removes them again.
struct SettingsFixture {
    ProgramStateGuard state;
    QTemporaryDir workDir;
    QString previousDir = QDir::currentPath();
    QString databasePath;
    QList<platform::MessageRecord> messages;
    QStringList dialogAnswers; // what the next file dialogs return, in order; a cancel when none is left
    QList<platform::FileDialogRecord> dialogs;
    int contestScreenCloses = 0;
    bool windowOpenAtContestScreenClose = false;
    std::unique_ptr<参数设置窗口> window;

    SettingsFixture() {
        QDir::setCurrent(workDir.path());
        removeProgramFiles();
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages << m; });
        platform::setFileDialogHandler([this](const platform::FileDialogRecord& d) {
            dialogs << d;
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        });
    }

    ~SettingsFixture() {
        window.reset();
        removeProgramFiles();
        QDir::setCurrent(previousDir);
    }

    // Opens the window on a database made of `statements`; `fontIni` (when given) becomes font.ini.
    参数设置窗口& open(const QStringList& statements, const QByteArray& fontIni = QByteArray()) {
        databasePath = makeTestDatabase(workDir.path(), statements);
        if (!fontIni.isNull())
            writeFile(besideProgram(QStringLiteral("font.ini")), fontIni);
        window = std::make_unique<参数设置窗口>([this] {
            ++contestScreenCloses;
            windowOpenAtContestScreenClose = window->isVisible();
        });
        window->show();
        return *window;
    }

    QStringList teams() const {
        return queryRows(databasePath, QStringLiteral("select 选手, 分数 from 分数 order by id"));
    }

    // Runs one statement on the database file through a handle of its own.
    static bool runStatement(const QString& path, const QString& sql) {
        return OtherProgramHoldingTheFile(path).exec(sql);
    }

    static QString besideProgram(const QString& name) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(name);
    }

    // The files of the program folder other than the test program itself.
    static QStringList programFolderFiles() {
        QStringList files = QDir(QCoreApplication::applicationDirPath()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        return files;
    }

    // font.ini, the pictures and whatever a copy may have left beside them.
    static void removeProgramFiles() {
        for (const QString& name : programFolderFiles())
            if (name.startsWith(QStringLiteral("font.ini")) || name.startsWith(QStringLiteral("banner.jpg")) ||
                name.startsWith(QStringLiteral("screen.jpg")))
                QFile::remove(besideProgram(name));
    }
};
