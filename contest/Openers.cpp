#include "contest/MainWindow.h"

#include "contest/CoverWindow.h"
#include "platform/dialogs/ModalWindow.h"
#include "question_bank/BankWindow.h"
#include "scoreboard/ScoreboardWindow.h"
#include "settings/SettingsWindow.h"

// Each opener loads its window afresh, modal, and returns when it has closed; the contest screen reloads
// nothing afterwards.

void 主窗口::打开录分() {
    // The scoreboard runs its queries on this window's connection, open as long as the program runs.
    platform::loadModal(new 计分窗口(数据库连接1), nullptr);
}

void 主窗口::loadEndingProgram(const std::function<QWidget*(std::function<void()>)>& build, QWidget* parent) {
    // A save that needs a restart asks for this screen to close; it closes once the dialog has gone and its
    // modal loop has returned, which ends the program.
    bool closeRequested = false;
    platform::loadModal(build([&closeRequested] { closeRequested = true; }), parent);
    if (closeRequested)
        close();
}

void 主窗口::打开题库() {
    loadEndingProgram(
        [this](std::function<void()> 关闭主窗口) { return new 题库维护窗口(this, std::move(关闭主窗口)); }, this);
}

void 主窗口::打开设置() {
    loadEndingProgram([](std::function<void()> 关闭主窗口) { return new 参数设置窗口(std::move(关闭主窗口)); },
                      nullptr);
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
