#pragma once

#include "platform/hotkeys/Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace platform {

// Hotkeys where there is no X11 display: a key pressed in the contest screen or the cover raises its
// feedback event and goes no further; in the program's other windows it is an ordinary key, and keys pressed
// in other programs never reach it.
class InProgramHotkeyService : public QObject, public HotkeyService {
    Q_OBJECT

public:
    int registerHotkey(QWidget* window, FeedbackLabel* receiver, int modifier, int virtualKey) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        int id;
        int modifier;
        int key; // Qt::Key
        QPointer<FeedbackLabel> receiver;
    };
    std::vector<Entry> entries_;
    bool filtering_ = false;
};

// The Qt key of a virtual-key code of the main keyboard (digits, letters, F1..F12), or 0 when there is none.
int qtKeyOfVirtualKey(int virtualKey);

} // namespace platform
