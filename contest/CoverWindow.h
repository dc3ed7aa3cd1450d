#pragma once

#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/TransparentLabel.h"

// The cover window: the cover picture stretched over the whole screen until Esc is pressed.
class 封面窗口 : public platform::StoredWindow {
public:
    封面窗口();

    void 封面窗口_创建完毕();

    platform::TransparentLabel* 透明标签1 = nullptr;
};
