#pragma once

#include "database/数据库连接.h"
#include "database/记录集.h"
#include "widgets/StoredWindow.h"

// The contest screen and the program's start window. It lives as long as the program; closing it (Esc
// too) ends the program.
class 主窗口 : public platform::StoredWindow {
public:
    主窗口();
    ~主窗口() override;

    // Creates the start window and shows it; the window deletes itself when it is closed.
    static 主窗口* 载入();

    void 主窗口_创建完毕();
    void 主窗口_将被销毁();

    数据库连接 数据库连接1;
    记录集 记录集1;
};
