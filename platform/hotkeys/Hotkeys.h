#pragma once

#include <memory>

class QObject;
class QWidget;

namespace platform {

// Hotkeys in the terms of the program: a modifier flag (Ctrl or none) and a virtual-key code
// ('1'..'9' = 0x31.., 'A'..'Z' = 0x41.., F1..F12 = 0x70..0x7B).
inline constexpr int kModifierNone = 0;
inline constexpr int kModifierControl = 2;

// What a registration that failed returns. No hotkey event ever carries it, and it differs from 0, the
// value of a hotkey global before its registration.
inline constexpr int kFailedRegistration = -1;

// The label that a key's presses reach (widgets/FeedbackLabel.h).
class FeedbackLabel;

// Registers system-wide hotkeys. On an X11 display the keys are grabbed on the root window, so they reach
// the program while another program has the focus and other programs no longer get them. Elsewhere keys
// reach the program only while one of its windows is active.
class HotkeyService {
public:
    virtual ~HotkeyService() = default;

    // Returns the id that the key's presses will carry (1 or more), or kFailedRegistration when the key
    // cannot be had (another client holds it, for one). `window` is the registering window.
    virtual int registerHotkey(QWidget* window, FeedbackLabel* receiver, int modifier, int virtualKey) = 0;
};

// The process's hotkey service: the X11 one when the program runs on an X11 display, the in-program one
// otherwise.
HotkeyService& hotkeyService();

// Tests put their own service in place (nullptr goes back to the real one).
void setHotkeyServiceForTesting(std::unique_ptr<HotkeyService> service);

// Raises the receiver's feedback event with the key's id from the event loop (for the services). A press
// that comes while the hotkeys are held is dropped.
void deliverHotkey(FeedbackLabel* receiver, int id);

// The windows over which the keys run their commands while they are active: the contest screen and the
// cover mark themselves. While any other window of the program is active (a dialog, a message box) the keys
// are that window's ordinary keys, so copy and paste work in its edit boxes, and they run no command.
// Nothing needs to be done for such a window: being a window of the program is enough.
void keepHotkeysOver(QWidget* window);

// Whether a key pressed in `window` (or the program's active window) is that window's own: it belongs to
// the program and is not marked with keepHotkeysOver. False with no window.
bool keysBelongToWindow(const QObject* window);
bool keysBelongToActiveWindow();

// While one of these lives (a message box of the program is open), presses are dropped, not kept for
// later: the box is answered first.
class HotkeyHold {
public:
    HotkeyHold();
    ~HotkeyHold();
    HotkeyHold(const HotkeyHold&) = delete;
    HotkeyHold& operator=(const HotkeyHold&) = delete;
};
bool hotkeysHeld();

} // namespace platform
