/*
 * Sets up the shared state before the message loop and releases it at process exit.
 */
#include "core/Startup.h"

#include "core/GlobalState.h"

#include <QCoreApplication>

#include <cstdlib>

void 初始化全局数组() {
    队伍分数.reset();
    队伍名称.reset();
}

int 启动过程() {
    return 0;
}

void 退出清理() {
    当前题型.clear();
    抽中题目.clear();
    抽中答案.clear();
    抽中限时.clear();
    队伍分数.reset();
    队伍名称.reset();
}

namespace {
void runExitCleanup() {
    退出清理();
}
} // namespace

int 程序入口(const std::function<void()>& loadStartWindow) {
    初始化全局数组();
    // Runs on a return from main or std::exit, but not after abort.
    std::atexit(runExitCleanup);
    启动过程();
    loadStartWindow();
    QCoreApplication::exec();
    return 0;
}
