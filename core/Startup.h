#pragma once

#include <functional>

// Creates the two team arrays: ten scores of 0, ten empty names.
void 初始化全局数组();

// Kept step: the start routine, run once before the start window is loaded. It has nothing to do.
int 启动过程();

// Frees the global texts and arrays when the process ends.
void 退出清理();

// The program's entry: creates the global state, registers the exit clean-up, runs the start routine,
// loads the start window through `loadStartWindow` and runs the message loop until that window is gone.
// The process then ends with exit code 0.
int 程序入口(const std::function<void()>& loadStartWindow);
