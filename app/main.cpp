#include "ContestPictures.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("contest-draw"));
    application.setApplicationVersion(QStringLiteral(CONTEST_VERSION));
    application.setDesktopFileName(QStringLiteral("contest-draw"));

    contestPicturesInit();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/contest-draw-%1.png").arg(size), QSize(size, size));
    application.setWindowIcon(icon);

    return 程序入口([] { 主窗口::载入(); });
}
