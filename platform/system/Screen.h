#pragma once

#include <optional>

namespace platform {

// The width of the primary screen in pixels.
int screenWidth();

// Tests set the screen width the windows see; nothing restores the real one.
void setScreenWidthForTesting(std::optional<int> width);

// Kept step: switches on the desktop's visual style for the program's windows, the first step of every
// window's created handler. The Qt style already follows the desktop, so there is nothing more to do.
void enableVisualStyle(int enable);

} // namespace platform
