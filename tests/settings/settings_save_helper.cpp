// Started by tst_readonly_program_folder as an unprivileged user, from a copy beside the program's files:
// opens the settings window, presses one group's "确  定" and prints what followed, one line each:
// "message|<title>|<text>" for every message box, "contest-screen-closed" when the window asked for the
// contest screen to close, and at the end "window-open" or "window-closed".
#include "platform/dialogs/MessageBox.h"
#include "settings/SettingsWindow.h"

#include <QApplication>

#include <cstdio>

namespace {
void print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        print(QStringLiteral("usage: settings_save_helper title|cover|font [source]"));
        return 2;
    }
    const QString group = QString::fromLocal8Bit(argv[1]);
    const QString source = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    platform::setMessageHandler([](const platform::MessageRecord& m) {
        print(QStringLiteral("message|%1|%2").arg(m.title, QString(m.text).replace(QLatin1Char('\n'), ' ')));
    });
    参数设置窗口 window([] { print(QStringLiteral("contest-screen-closed")); });
    window.show();
    if (group == QStringLiteral("title")) {
        window.路径编辑框->setText(source);
        window.按钮2->click();
    } else if (group == QStringLiteral("cover")) {
        window.路径编辑框1->setText(source);
        window.按钮4->click();
    } else {
        window.编辑框1->setText(QStringLiteral("30"));
        window.编辑框2->setText(QStringLiteral("40"));
        window.按钮6->click();
    }
    print(window.isVisible() ? QStringLiteral("window-open") : QStringLiteral("window-closed"));
    return 0;
}
