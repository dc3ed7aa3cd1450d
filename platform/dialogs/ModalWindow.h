#pragma once

#include <functional>

class QWidget;

namespace platform {

// Shows a freshly created window modally, with `parent` as its parent window or none, and returns only
// when the window has been closed. The window is destroyed when it closes.
void loadModal(QWidget* window, QWidget* parent);

// Tests answer modal windows here: while a handler is set, it receives each window once the window is
// shown, instead of a modal loop. A window the handler leaves open is closed when it returns.
void setModalHandler(std::function<void(QWidget*)> handler);

} // namespace platform
