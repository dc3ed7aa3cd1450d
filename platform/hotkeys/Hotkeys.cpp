#include "hotkeys/Hotkeys.h"

#include "hotkeys/InProgramHotkeys.h"
#include "hotkeys/X11Hotkeys.h"

#include <QMetaObject>
#include <QPointer>

namespace platform {

namespace {
std::unique_ptr<HotkeyService>& serviceForTesting() {
    static std::unique_ptr<HotkeyService> service;
    return service;
}

std::unique_ptr<HotkeyService> makeRealService() {
    if (auto x11 = X11HotkeyService::create())
        return x11;
    return std::make_unique<InProgramHotkeyService>();
}
} // namespace

HotkeyService& hotkeyService() {
    if (serviceForTesting())
        return *serviceForTesting();
    // Made once, on first use: the keys it holds belong to the program for as long as it runs.
    static std::unique_ptr<HotkeyService> real = makeRealService();
    return *real;
}

void setHotkeyServiceForTesting(std::unique_ptr<HotkeyService> service) {
    serviceForTesting() = std::move(service);
}

void deliverHotkey(FeedbackLabel* receiver, int id) {
    // Queued, so that the command runs from the event loop and never inside the event filter that saw the
    // key (a command may open a modal window).
    QPointer<FeedbackLabel> target(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [target, id] {
            if (target)
                target->raiseFeedback(id, 0);
        },
        Qt::QueuedConnection);
}

} // namespace platform
