#include "platform/hotkeys/Hotkeys.h"

#include "platform/hotkeys/InProgramHotkeys.h"
#include "platform/hotkeys/X11Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
std::unique_ptr<HotkeyService>& serviceForTesting() {
    static std::unique_ptr<HotkeyService> service;
    return service;
}

constexpr char kKeepHotkeysProperty[] = "contestKeepsHotkeys";

int& holds() {
    static int count = 0;
    return count;
}

// The top-level widget of the program that is, or is shown in, `object`; nullptr when there is none.
const QWidget* programWindowOf(const QObject* object) {
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return widget->window();
    if (const auto* window = qobject_cast<const QWindow*>(object)) {
        for (const QWidget* topLevel : QApplication::topLevelWidgets())
            if (topLevel->windowHandle() == window)
                return topLevel;
    }
    return nullptr;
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
            if (target && !hotkeysHeld())
                target->raiseFeedback(id, 0);
        },
        Qt::QueuedConnection);
}

void keepHotkeysOver(QWidget* window) {
    window->setProperty(kKeepHotkeysProperty, true);
}

bool keysBelongToWindow(const QObject* window) {
    const QWidget* topLevel = programWindowOf(window);
    return topLevel && !topLevel->property(kKeepHotkeysProperty).toBool();
}

bool keysBelongToActiveWindow() {
    return keysBelongToWindow(QGuiApplication::focusWindow());
}

HotkeyHold::HotkeyHold() {
    ++holds();
}

HotkeyHold::~HotkeyHold() {
    --holds();
}

bool hotkeysHeld() {
    return holds() > 0;
}

} // namespace platform
