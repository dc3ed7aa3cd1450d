#include "platform/dialogs/ModalWindow.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
std::function<void(QWidget*)>& modalHandler() {
    static std::function<void(QWidget*)> handler;
    return handler;
}
} // namespace

void setModalHandler(std::function<void(QWidget*)> handler) {
    modalHandler() = std::move(handler);
}

void loadModal(QWidget* window, QWidget* parent) {
    QPointer<QWidget> guard(window);
    if (parent)
        window->setParent(parent, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // A window opened by a hotkey while another program is in front still takes the keyboard, so its
    // Esc reaches it.
    window->raise();
    window->activateWindow();

    if (const auto& handler = modalHandler()) {
        handler(window);
        if (guard)
            guard->close();
        return;
    }

    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

} // namespace platform
