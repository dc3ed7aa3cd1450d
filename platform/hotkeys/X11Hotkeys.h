#pragma once

#include "platform/hotkeys/Hotkeys.h"

#include <memory>

namespace platform {

// Hotkeys grabbed on the root window of an X11 display: they reach the program whichever client has the
// keyboard focus, and that client no longer receives them. While a window of the program whose keys are its
// own is active (see keepHotkeysOver) they are let go, and taken again when it is no longer active.
class X11HotkeyService : public HotkeyService {
public:
    // The service of the application's X11 display, or nullptr when the application has no X11
    // connection (Wayland, the offscreen platform).
    static std::unique_ptr<X11HotkeyService> create();

    ~X11HotkeyService() override;
    int registerHotkey(QWidget* window, FeedbackLabel* receiver, int modifier, int virtualKey) override;

private:
    struct State;
    explicit X11HotkeyService(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace platform
