#include "assets/ContestPictures.h"
#include "contest/MainWindow.h"
#include "core/QtTranslation.h"
#include "core/Startup.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QtConcurrent/QtConcurrentMap>

namespace {
// Every size the picture generator drew, each file's size read from the file. The pictures are read on
// worker threads while the contest screen is built and shown, and the windows take the icon once they are
// read: reading them first would keep the screen from its first frame.
void setWindowIconWhenRead(QApplication& application) {
    QStringList files;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        files << file.filePath();
    QtConcurrent::mapped(files, [](const QString& file) {
        return QImage(file);
    }).then(&application, [](const QFuture<QImage>& read) {
        QIcon icon;
        for (const QImage& picture : read.results())
            icon.addPixmap(QPixmap::fromImage(picture));
        QApplication::setWindowIcon(icon);
    });
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("contest-draw"));
    application.setApplicationVersion(QStringLiteral(CONTEST_VERSION));
    application.setDesktopFileName(QStringLiteral("contest-draw"));
    // The buttons of the message boxes and the file dialogs in Chinese, like every text of the program.
    loadQtChineseTranslation();
    platform::startReadingFontList();

    contestPicturesInit();
    setWindowIconWhenRead(application);

    return 程序入口([] { 主窗口::载入(); });
}
