#include "platform/hotkeys/InProgramHotkeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

int qtKeyOfVirtualKey(int virtualKey) {
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return Qt::Key_0 + (virtualKey - 0x30);
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return Qt::Key_A + (virtualKey - 0x41);
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return Qt::Key_F1 + (virtualKey - 0x70);
    return 0;
}

int InProgramHotkeyService::registerHotkey(QWidget*, FeedbackLabel* receiver, int modifier, int virtualKey) {
    const int key = qtKeyOfVirtualKey(virtualKey);
    if (key == 0 || receiver == nullptr || (modifier != kModifierNone && modifier != kModifierControl))
        return kFailedRegistration;
    for (const Entry& e : entries_)
        if (e.modifier == modifier && e.key == key)
            return kFailedRegistration; // a key can be had once
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    const int id = static_cast<int>(entries_.size()) + 1;
    entries_.push_back({id, modifier, key, receiver});
    return id;
}

bool InProgramHotkeyService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // In a window of the program other than the contest screen and the cover the keys are its own.
    if (keysBelongToWindow(watched))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The keypad's digits are other keys than the main keyboard's.
    if (keyEvent->modifiers() & Qt::KeypadModifier)
        return false;
    const Qt::KeyboardModifiers held =
        keyEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int modifier = held == Qt::ControlModifier ? kModifierControl : held == Qt::NoModifier ? kModifierNone : -1;
    for (const Entry& e : entries_) {
        if (e.key != keyEvent->key() || e.modifier != modifier)
            continue;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key before any widget or shortcut does; the press itself follows.
            event->accept();
            return true;
        }
        // A held key runs its command once.
        if (!keyEvent->isAutoRepeat() && e.receiver)
            deliverHotkey(e.receiver, e.id);
        return true;
    }
    return false;
}

} // namespace platform
