// The X11 headers stay in this file: their macros (None, KeyPress, Bool) clash with Qt's names.
#include "platform/hotkeys/X11Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace platform {

namespace {

// Keysyms of the keys we need (from the X11 keysym tables).
constexpr xcb_keysym_t kKeysymNumLock = 0xff7f;
constexpr xcb_keysym_t kKeysymScrollLock = 0xff14;
constexpr xcb_keysym_t kKeysymF1 = 0xffbe;

// The keysym of a virtual-key code: main-keyboard digits, letters (lower case, as the unshifted key
// carries them) and F1..F12. 0 when there is none.
xcb_keysym_t keysymOfVirtualKey(int virtualKey) {
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return static_cast<xcb_keysym_t>(virtualKey); // XK_0..XK_9, not the keypad's XK_KP_0..
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return static_cast<xcb_keysym_t>(virtualKey + 0x20); // XK_a..XK_z
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return kKeysymF1 + static_cast<xcb_keysym_t>(virtualKey - 0x70);
    return 0;
}

// The keyboard mapping of the server: keycode -> its keysyms.
struct KeyboardMap {
    xcb_keycode_t minKeycode = 0;
    int perKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;

    static KeyboardMap read(xcb_connection_t* connection) {
        KeyboardMap map;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        map.minKeycode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
        if (reply == nullptr)
            return map;
        map.perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        map.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
        return map;
    }

    // The keycodes that carry the keysym in the given column (0: the unshifted key); any column if none.
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t keysym, bool firstColumnOnly) const {
        std::vector<xcb_keycode_t> codes;
        if (perKeycode == 0)
            return codes;
        const size_t keycodes = keysyms.size() / static_cast<size_t>(perKeycode);
        for (size_t k = 0; k < keycodes; ++k) {
            const int columns = firstColumnOnly ? 1 : perKeycode;
            for (int c = 0; c < columns; ++c) {
                if (keysyms[k * static_cast<size_t>(perKeycode) + static_cast<size_t>(c)] == keysym) {
                    codes.push_back(static_cast<xcb_keycode_t>(minKeycode + k));
                    break;
                }
            }
        }
        return codes;
    }
};

// The modifier mask (Mod1..Mod5) that a lock key such as Num Lock sets, read from the modifier map; 0
// when the key is on no modifier.
uint16_t maskOfKey(xcb_connection_t* connection, const KeyboardMap& map, xcb_keysym_t keysym) {
    const std::vector<xcb_keycode_t> codes = map.keycodesOf(keysym, false);
    if (codes.empty())
        return 0;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (reply == nullptr)
        return 0;
    uint16_t mask = 0;
    const xcb_keycode_t* modmap = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i)
            for (xcb_keycode_t code : codes)
                if (modmap[modifier * perModifier + i] == code)
                    mask |= static_cast<uint16_t>(1u << modifier);
    std::free(reply);
    return mask;
}

// Tells when the program's active window may have changed. Qt's focus signal alone misses a window that
// is hidden or closed while it has the focus, so the hiding and the (de)activation of every window count
// too; the check runs from the event loop, once Qt has settled which window has the focus.
class ActiveWindowWatcher : public QObject {
public:
    explicit ActiveWindowWatcher(std::function<void()> changed) : changed_(std::move(changed)) {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { changed_(); });
        qGuiApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Hide || type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QMetaObject::invokeMethod(
                this, [this] { changed_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> changed_;
};

} // namespace

struct X11HotkeyService::State : QAbstractNativeEventFilter {
    struct Grab {
        int id;
        xcb_keycode_t keycode;
        uint16_t modifiers; // without the lock masks
        QPointer<FeedbackLabel> receiver;
        bool down = false;              // pressed and not yet released
        xcb_timestamp_t releasedAt = 0; // time of the last release, to spot the server's repeats
    };

    xcb_connection_t* connection = nullptr;
    std::vector<xcb_window_t> roots;
    uint16_t lockMasks = 0; // Caps Lock, Num Lock, Scroll Lock
    std::vector<Grab> grabs;
    int nextId = 1;
    // The server's keyboard mapping, read again after the server says it changed.
    KeyboardMap map;
    bool mapChanged = true;
    // False while a window of the program whose keys are its own is active: the keys are let go then, so
    // the server gives them to that window like any other key.
    bool keysTaken = true;
    std::unique_ptr<ActiveWindowWatcher> watcher;

    // Takes the keys back or lets them go as the active window changes. A key that another client took
    // while we had let it go stays with that client.
    void followActiveWindow() {
        const bool take = !keysBelongToActiveWindow();
        if (take == keysTaken)
            return;
        keysTaken = take;
        for (Grab& g : grabs) {
            if (take) {
                if (!grab(g.keycode, g.modifiers))
                    continue;
            } else {
                ungrab(g.keycode, g.modifiers);
            }
            g.down = false;
        }
    }

    const KeyboardMap& keyboardMap() {
        if (mapChanged) {
            map = KeyboardMap::read(connection);
            mapChanged = false;
        }
        return map;
    }

    // Every combination of the lock masks, so a key works whatever the state of the lock keys.
    std::vector<uint16_t> lockCombinations() const {
        std::vector<uint16_t> combinations{0};
        for (int bit = 0; bit < 16; ++bit) {
            const uint16_t m = static_cast<uint16_t>(1u << bit);
            if (!(lockMasks & m))
                continue;
            const size_t n = combinations.size();
            for (size_t i = 0; i < n; ++i)
                combinations.push_back(static_cast<uint16_t>(combinations[i] | m));
        }
        return combinations;
    }

    // Grabs the keycode with every lock combination on every root; false (and nothing left grabbed)
    // when the server refuses one, as it does when another client holds the key.
    bool grab(xcb_keycode_t keycode, uint16_t modifiers) {
        // Every request goes out before the first answer is awaited: one round trip to the server, not one
        // per combination.
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_window_t root : roots)
            for (uint16_t locks : lockCombinations())
                // owner_events false: the presses are reported on the root, never to our own windows.
                cookies.push_back(xcb_grab_key_checked(connection, 0, root, static_cast<uint16_t>(modifiers | locks),
                                                       keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                std::free(error);
                refused = true;
            }
        }
        if (refused)
            ungrab(keycode, modifiers);
        return !refused;
    }

    // Lets go of every combination; the server ignores those this client never held.
    void ungrab(xcb_keycode_t keycode, uint16_t modifiers) {
        for (xcb_window_t root : roots)
            for (uint16_t locks : lockCombinations())
                xcb_ungrab_key(connection, keycode, root, static_cast<uint16_t>(modifiers | locks));
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY)
            mapChanged = true; // and Qt reads it too
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release events share one layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const uint16_t modifiers = static_cast<uint16_t>(
            key->state & ~lockMasks & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4));
        bool ours = false;
        for (Grab& g : grabs) {
            if (g.keycode != key->detail || key->event != key->root)
                continue;
            if (type == XCB_KEY_RELEASE) {
                // A release of the key ends its hold whatever modifiers are still down.
                if (g.down) {
                    g.down = false;
                    g.releasedAt = key->time;
                    ours = true;
                }
                continue;
            }
            if (g.modifiers != modifiers)
                continue;
            ours = true;
            if (!keysTaken)
                continue; // pressed just before the keys were let go: the window's, not a command

            // The server repeats a held key as a release and a press with one timestamp, or (with
            // detectable repeat) as presses without a release: either way the command ran already.
            const bool repeat = g.down || (g.releasedAt != 0 && g.releasedAt == key->time);
            g.down = true;
            if (!repeat && g.receiver)
                deliverHotkey(g.receiver, g.id);
        }
        return ours;
    }
};

std::unique_ptr<X11HotkeyService> X11HotkeyService::create() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    auto state = std::make_unique<State>();
    state->connection = x11->connection();
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(state->connection)); it.rem;
         xcb_screen_next(&it))
        state->roots.push_back(it.data->root);
    const KeyboardMap& map = state->keyboardMap();
    state->lockMasks = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | maskOfKey(state->connection, map, kKeysymNumLock) |
                                             maskOfKey(state->connection, map, kKeysymScrollLock));
    qGuiApp->installNativeEventFilter(state.get());
    State* raw = state.get();
    state->watcher = std::make_unique<ActiveWindowWatcher>([raw] { raw->followActiveWindow(); });
    return std::unique_ptr<X11HotkeyService>(new X11HotkeyService(std::move(state)));
}

X11HotkeyService::X11HotkeyService(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11HotkeyService::~X11HotkeyService() {
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(state_.get());
}

int X11HotkeyService::registerHotkey(QWidget*, FeedbackLabel* receiver, int modifier, int virtualKey) {
    const xcb_keysym_t keysym = keysymOfVirtualKey(virtualKey);
    if (keysym == 0 || receiver == nullptr || (modifier != kModifierNone && modifier != kModifierControl))
        return kFailedRegistration;
    const KeyboardMap& map = state_->keyboardMap();
    std::vector<xcb_keycode_t> keycodes = map.keycodesOf(keysym, true);
    if (keycodes.empty())
        keycodes = map.keycodesOf(keysym, false);
    if (keycodes.empty())
        return kFailedRegistration;
    const uint16_t modifiers = modifier == kModifierControl ? XCB_MOD_MASK_CONTROL : 0;
    // The server lets a client grab its own key again; a key is had once all the same.
    for (const State::Grab& g : state_->grabs)
        for (xcb_keycode_t keycode : keycodes)
            if (g.keycode == keycode && g.modifiers == modifiers)
                return kFailedRegistration;

    std::vector<xcb_keycode_t> grabbed;
    for (xcb_keycode_t keycode : keycodes) {
        // While the keys are let go the server is asked all the same, so a key another client holds fails.
        if (!state_->grab(keycode, modifiers)) {
            // All or nothing: a key another client holds is not ours at all.
            for (xcb_keycode_t g : grabbed)
                state_->ungrab(g, modifiers);
            return kFailedRegistration;
        }
        grabbed.push_back(keycode);
    }
    const int id = state_->nextId++;
    for (xcb_keycode_t keycode : grabbed) {
        state_->grabs.push_back({id, keycode, modifiers, receiver});
        if (!state_->keysTaken)
            state_->ungrab(keycode, modifiers);
    }
    return id;
}

} // namespace platform
