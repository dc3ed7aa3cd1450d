#pragma once

#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/UnitTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

// The settings window: the title picture, the cover picture, the font sizes of question and answer, and
// the contestants with their start score, each group with its own "确  定".
class 参数设置窗口 : public platform::StoredWindow {
public:
    // `关闭主窗口` is called after a save that needs a restart, once this window has closed itself: the
    // opener then closes the contest screen, which ends the program.
    explicit 参数设置窗口(std::function<void()> 关闭主窗口);

    // The unit of the stored definition with that name.
    QWidget* unit(const QString& name) const { return units_.widget(name); }

    void 参数设置窗口_创建完毕();

    void 保存选手();
    void 清空选手();

    void 保存字号();
    void 选择标题图片();
    void 保存标题图片();
    void 选择赛前图片();
    void 保存赛前图片();

    // The units the handlers work on, named as stored.
    QLineEdit* 路径编辑框 = nullptr;
    QLineEdit* 路径编辑框1 = nullptr;
    QLineEdit* 编辑框1 = nullptr;
    QLineEdit* 编辑框2 = nullptr;
    QPlainTextEdit* 编辑框3 = nullptr;
    QLineEdit* 编辑框4 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QPushButton* 按钮2 = nullptr;
    QPushButton* 按钮3 = nullptr;
    QPushButton* 按钮4 = nullptr;
    QPushButton* 按钮5 = nullptr;
    QPushButton* 按钮6 = nullptr;
    QPushButton* 按钮7 = nullptr;
    数据库连接 数据库连接1;
    记录集 记录集1;

private:
    void buildUnits();
    void bindEvents();

    // What the two picture groups share: their file dialog, and the copy of the chosen file over the
    // program's picture. The copy reports its own failure and returns whether it succeeded.
    void choosePicture(QLineEdit* pathBox, QPushButton* confirmButton);
    [[nodiscard]] bool copyPicture(const QString& source, const QString& destination);
    // The delete and the appends of the contestant save, every row with `startScore`, run inside its
    // transaction; the record set is closed on the way out.
    platform::Result<> replaceContestants(int startScore);
    void showError(const QString& text);

    platform::WindowUnits units_;
};
