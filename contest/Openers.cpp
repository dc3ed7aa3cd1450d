#include "MainWindow.h"

#include "BankWindow.h"
#include "CoverWindow.h"
#include "dialogs/ModalWindow.h"

// Each opener loads its window afresh, modal, and returns when it has closed; the contest screen reloads
// nothing afterwards.

void 主窗口::打开录分() {
    // The scoreboard.
}

void 主窗口::打开题库() {
    platform::loadModal(new 题库维护窗口(this), this);
}

void 主窗口::打开设置() {
    // The settings window.
}

void 主窗口::标题图片_被双击(int x, int y, int keys) {
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(keys);
    打开设置();
}

void 主窗口::播放封面() {
    platform::loadModal(new 封面窗口, this);
}
