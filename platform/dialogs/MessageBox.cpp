#include "platform/dialogs/MessageBox.h"

#include "platform/hotkeys/Hotkeys.h"

#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {
std::function<void(const MessageRecord&)>& messageHandler() {
    static std::function<void(const MessageRecord&)> handler;
    return handler;
}

// A message box centred on its window. Qt centres a box before it has its final size, which it takes only
// as it is shown, so the box would sit above and left of the centre by the difference.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // the box's final size
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        if (!over)
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(over->frameGeometry().center());
        // Whole on the screen, also where the window reaches past its edges.
        if (const QScreen* screen = over->screen()) {
            const QRect available = screen->availableGeometry();
            frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
            frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
        }
        move(frame.topLeft());
    }
};
} // namespace

void setMessageHandler(std::function<void(const MessageRecord&)> handler) {
    messageHandler() = std::move(handler);
}

QString errorTitle() {
    return QStringLiteral("错误");
}

void showMessage(QWidget* parent, const QString& text, const QString& title) {
    // A hotkey pressed while the box is open would run its command inside the box's loop, under the box.
    const HotkeyHold hold;
    if (const auto& handler = messageHandler()) {
        handler({text, title, parent});
        return;
    }
    CentredMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace platform
