#pragma once

#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "platform/system/IntervalTimer.h"
#include "platform/widgets/FeedbackLabel.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/TransparentLabel.h"
#include "platform/widgets/UnitTable.h"

#include <QPushButton>
#include <QStringList>

#include <functional>

// The contest screen and the program's start window. It lives as long as the program; closing it (Esc
// too) ends the program.
class 主窗口 : public platform::StoredWindow {
public:
    主窗口();
    ~主窗口() override;

    // Creates the start window and shows it; the window deletes itself when it is closed.
    static 主窗口* 载入();

    // The unit of the stored definition with that name.
    QWidget* unit(const QString& name) const { return units_.widget(name); }

    void 主窗口_创建完毕();
    void 主窗口_将被销毁();

    void 热键分派(int 热键标识, int 参数2);

    void 选必答题();
    void 选抢答题();
    void 选风险题();
    void 选10分风险题();
    void 选20分风险题();
    void 选30分风险题();

    void 随机出题();

    void 开始计时();
    void 倒计时();
    void 显隐答案();

    // The openers of the other windows (in Openers.cpp).
    void 打开录分();
    void 打开题库();
    void 打开设置();
    void 标题图片_被双击(int x, int y, int keys);
    void 播放封面();

    // The units the handlers work on, named as stored.
    platform::TransparentLabel* 透明标签1 = nullptr;
    platform::TransparentLabel* 透明标签2 = nullptr;
    platform::TransparentLabel* 透明标签3 = nullptr;
    platform::TransparentLabel* 透明标签5 = nullptr;
    platform::TransparentLabel* 透明标签6 = nullptr;
    platform::TransparentLabel* 透明标签7 = nullptr;
    platform::PictureButton* 超级按钮1 = nullptr;
    platform::PictureButton* 超级按钮2 = nullptr;
    platform::PictureButton* 超级按钮3 = nullptr;
    platform::PictureButton* 超级按钮4 = nullptr;
    platform::PictureButton* 超级按钮5 = nullptr;
    platform::PictureButton* 超级按钮6 = nullptr;
    platform::PictureButton* 超级按钮7 = nullptr;
    platform::PictureButton* 超级按钮8 = nullptr;
    platform::PictureButton* 超级按钮9 = nullptr;
    platform::PictureButton* 分值按钮1 = nullptr;
    platform::PictureButton* 分值按钮2 = nullptr;
    platform::PictureButton* 分值按钮3 = nullptr;
    platform::PictureBox* 图片框1 = nullptr;
    platform::PictureBox* 图片框2 = nullptr;
    platform::PictureBox* 图片框3 = nullptr;
    platform::PictureBox* 图片框7 = nullptr;
    platform::PictureBox* 答案背景 = nullptr;
    platform::PictureBox* 问题背景 = nullptr;
    QPushButton* 按钮1 = nullptr;
    platform::FeedbackLabel* 标签20 = nullptr;
    platform::IntervalTimer 时钟1;
    数据库连接 数据库连接1;
    记录集 记录集1;

private:
    void buildUnits();
    void registerHotkeys();
    void bindEvents();

    // Loads a dialog with a save that ends the program, made by `build` with the function that asks for this
    // screen to close; with `parent` as its parent window, or none.
    void loadEndingProgram(const std::function<QWidget*(std::function<void()>)>& build, QWidget* parent);

    // The "错误" box of a statement on the question bank that failed, with the database's reason.
    void showDatabaseFailure(platform::DatabaseTask task, const platform::Failure& failure);
    // The draw's filter, then the store with nothing pending that follows each filter.
    platform::Result<> filterAndStore(const QString& condition);

    // The count that ends every type and value button: how many undrawn questions `statement` finds.
    void countUndrawn(const QString& statement);
    // What the two type buttons share; they differ in the rule line, the count and the type.
    void chooseType(const QString& ruleLine, const QString& statement, const QString& type);
    // What the three risk-value buttons share; they differ in their own badge and the value.
    void chooseRiskValue(platform::PictureButton* ownButton, int value);
    void showRuleLine(const QString& text);

    platform::WindowUnits units_;
};
