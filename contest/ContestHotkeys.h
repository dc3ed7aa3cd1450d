#pragma once

#include <array>

class 主窗口;

// One of the contest screen's ten keys: what is registered, where its id is kept and what it runs.
struct ContestHotkey {
    int* id = nullptr; // the global that holds the id its registration returned
    int modifier = 0;  // platform::kModifierControl or kModifierNone
    int virtualKey = 0;
    const char* name = ""; // as the operator reads it on the keyboard
    int registration = 0;  // its place in the registration order, 1 to 10
    void (主窗口::*command)() = nullptr;
};

// The ten keys in the order of the dispatcher's tests. The registration order differs: Ctrl+V is
// registered before F1, while F1 is tested first.
const std::array<ContestHotkey, 10>& contestHotkeys();
