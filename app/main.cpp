#include "Startup.h"
#include "主窗口.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("contest-draw"));
    application.setApplicationVersion(QStringLiteral("1.6.0.0"));
    return 程序入口([] { 主窗口::载入(); });
}
