#pragma once

#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "platform/grid/AdvancedGrid.h"
#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/UnitTable.h"
#include "platform/workbook/ExcelApplication.h"
#include "platform/workbook/ExcelWorkbook.h"
#include "question_bank/BankWindowDefinition.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

// The question bank window: the whole of table 题库 as a grid, edited by hand, reset, and saved back.
// Opened modal over the contest screen, which is its parent: a save ends the program, this window closing
// first and then the contest screen, through `关闭主窗口`, which the opener gives.
// Esc or the title bar's close button closes it and discards every edit. The import fills the grid from
// worksheet 1 of an .xls workbook; like any edit, it reaches 题库 only through the save.
class 题库维护窗口 : public platform::StoredWindow {
public:
    题库维护窗口(QWidget* parent, std::function<void()> 关闭主窗口);
    ~题库维护窗口() override;

    QWidget* unit(const QString& name) const { return units_.widget(name); }

    void 题库维护窗口_创建完毕();
    void 题库维护窗口_将被销毁();

    void 表格末行追加();
    void 全部设为未抽();

    // The import of worksheet 1 of a workbook the operator chooses, and the template opened for filling in.
    void 从Excel导入();
    void 打开导入模板();

    void 保存并退出();
    // Replaces every row of 题库 with the grid's data rows, in one transaction. On failure nothing is
    // changed, an "错误" box says why, and false comes back.
    [[nodiscard]] bool 写回题库();

    // The units the handlers work on, named as stored.
    QLabel* 标签1 = nullptr;
    QPushButton* 按钮5 = nullptr;
    QPushButton* 按钮4 = nullptr;
    高级表格* 高级表格1 = nullptr;
    QPushButton* 按钮2 = nullptr;
    QPushButton* 按钮1 = nullptr;
    FileDialogUnit 通用对话框1 = bankFileDialog();
    Excel程序 Excel程序1;
    Excel工作簿 Excel工作簿1;
    数据库连接 数据库连接2;
    记录集 记录集2;

protected:
    // Refused while an import runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUnits();
    void bindEvents();
    // The delete and the inserts of the save, run inside its transaction.
    platform::Result<> replaceBankRows();

    // Whether the grid holds what 题库 held when the window opened. A grid that could not be filled must
    // not replace the bank: the save would delete every question.
    bool bankRead_ = false;
    // An import runs, from its start to its last message: no second import, no save and no close may
    // begin in its middle (the file dialog and the message boxes run event loops of their own).
    bool importing_ = false;

    platform::WindowUnits units_;
};
