// A second X client for the hotkey tests.
//   hotkey_helper focus               a window that takes the keyboard focus and prints every key it gets
//   hotkey_helper register M:VK ...   registers hotkeys as the program does and prints their ids
#include "platform/hotkeys/Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>

namespace {
class KeyLog : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        std::printf("press %d %d%s\n", event->key(), static_cast<int>(event->modifiers()),
                    event->isAutoRepeat() ? " repeat" : "");
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.value(1) == QLatin1String("focus")) {
        KeyLog window;
        window.setWindowTitle(QStringLiteral("hotkey focus client"));
        window.setGeometry(100, 100, 200, 100);
        window.show();
        std::printf("ready\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == QLatin1String("register")) {
        platform::FeedbackLabel receiver;
        QStringList ids;
        for (const QString& key : arguments.mid(2)) {
            const int modifier = key.section(QLatin1Char(':'), 0, 0).toInt();
            const int virtualKey = key.section(QLatin1Char(':'), 1, 1).toInt(nullptr, 16);
            ids << QString::number(
                platform::hotkeyService().registerHotkey(&receiver, &receiver, modifier, virtualKey));
        }
        std::printf("%s\n", qPrintable(ids.join(QLatin1Char(' '))));
        return 0;
    }
    return 2;
}
