#include "MessageBox.h"

#include "hotkeys/Hotkeys.h"

#include <QMessageBox>

namespace platform {

namespace {
std::function<void(const MessageRecord&)>& messageHandler() {
    static std::function<void(const MessageRecord&)> handler;
    return handler;
}
} // namespace

void setMessageHandler(std::function<void(const MessageRecord&)> handler) {
    messageHandler() = std::move(handler);
}

void showMessage(QWidget* parent, const QString& text, const QString& title) {
    // A hotkey pressed while the box is open would run its command inside the box's loop, under the box.
    const HotkeyHold hold;
    if (const auto& handler = messageHandler()) {
        handler({text, title});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace platform
