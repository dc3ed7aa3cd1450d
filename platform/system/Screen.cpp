/*
 * Answers the screen width from a test's value while one is set, otherwise from the primary
 * screen, asked anew at each call.
 */
#include "platform/system/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
std::optional<int>& widthForTesting() {
    static std::optional<int> width;
    return width;
}
} // namespace

int screenWidth() {
    if (widthForTesting())
        return *widthForTesting();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// Passing std::nullopt clears the test's value.
void setScreenWidthForTesting(std::optional<int> width) {
    widthForTesting() = width;
}

void enableVisualStyle(int enable) {
    Q_UNUSED(enable);
}

} // namespace platform
