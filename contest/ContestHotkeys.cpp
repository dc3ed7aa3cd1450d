/*
 * Keeps one table that ties each contest key to its command: a row gives the key to register, the
 * global that receives the id and the member function to run. 主窗口::registerHotkeys writes the ids
 * through the rows' pointers, and 主窗口::热键分派 later compares an incoming id with those same globals,
 * so registration has to come before dispatch.
 */
#include "contest/ContestHotkeys.h"

#include "contest/MainWindow.h"
#include "core/GlobalState.h"
#include "platform/hotkeys/Hotkeys.h"

const std::array<ContestHotkey, 10>& contestHotkeys() {
    using platform::kModifierControl;
    using platform::kModifierNone;
    using W = 主窗口;
    // Built on the first call and shared by later ones. The registration values must stay a
    // permutation of 1 to 10: registerHotkeys uses registration - 1 as an array index, so a
    // repeated or skipped number would leave a null slot that it then dereferences.
    static const std::array<ContestHotkey, 10> keys{{
        {.id = &热键10分,
         .modifier = kModifierControl,
         .virtualKey = 0x31,
         .name = "Ctrl+1",
         .registration = 1,
         .command = &W::选10分风险题},
        {.id = &热键20分,
         .modifier = kModifierControl,
         .virtualKey = 0x32,
         .name = "Ctrl+2",
         .registration = 2,
         .command = &W::选20分风险题},
        {.id = &热键30分,
         .modifier = kModifierControl,
         .virtualKey = 0x33,
         .name = "Ctrl+3",
         .registration = 3,
         .command = &W::选30分风险题},
        {.id = &热键出题,
         .modifier = kModifierControl,
         .virtualKey = 0x43,
         .name = "Ctrl+C",
         .registration = 4,
         .command = &W::随机出题},
        {.id = &热键封面,
         .modifier = kModifierNone,
         .virtualKey = 0x74,
         .name = "F5",
         .registration = 5,
         .command = &W::播放封面},
        {.id = &热键必答,
         .modifier = kModifierNone,
         .virtualKey = 0x70,
         .name = "F1",
         .registration = 7,
         .command = &W::选必答题},
        {.id = &热键答案,
         .modifier = kModifierControl,
         .virtualKey = 0x56,
         .name = "Ctrl+V",
         .registration = 6,
         .command = &W::显隐答案},
        {.id = &热键抢答,
         .modifier = kModifierNone,
         .virtualKey = 0x71,
         .name = "F2",
         .registration = 8,
         .command = &W::选抢答题},
        {.id = &热键风险,
         .modifier = kModifierNone,
         .virtualKey = 0x72,
         .name = "F3",
         .registration = 9,
         .command = &W::选风险题},
        {.id = &热键计时,
         .modifier = kModifierControl,
         .virtualKey = 0x58,
         .name = "Ctrl+X",
         .registration = 10,
         .command = &W::开始计时},
    }};
    return keys;
}
