#include "ContestPictures.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("contest-draw"));
    application.setApplicationVersion(QStringLiteral(CONTEST_VERSION));
    application.setDesktopFileName(QStringLiteral("contest-draw"));

    contestPicturesInit();
    // Every size the picture generator drew; each file's size is read from the file.
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    application.setWindowIcon(icon);

    return 程序入口([] { 主窗口::载入(); });
}
