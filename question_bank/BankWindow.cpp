#include "question_bank/BankWindow.h"

#include "core/Files.h"
#include "platform/system/Screen.h"
#include "question_bank/BankWindowDefinition.h"
#include "question_bank/QueryFill.h"

#include <QCloseEvent>

题库维护窗口::题库维护窗口(QWidget* parent, std::function<void()> 关闭主窗口)
    : StoredWindow(bankWindowDefinition(), parent), units_(this, QStringLiteral("question_bank")) {
    setProgramEnd(std::move(关闭主窗口));
    buildUnits();
    bindEvents();
    题库维护窗口_创建完毕();
}

题库维护窗口::~题库维护窗口() {
    // Called from the destructor's body, while the workbook, application and connection members
    // still exist.
    题库维护窗口_将被销毁();
}

void 题库维护窗口::buildUnits() {
    units_.build(bankWindowUnits());
    // The names are the link to bankWindowUnits(): a unit renamed there must be renamed here too.
    标签1 = units_.get<QLabel>("标签1");
    按钮5 = units_.get<QPushButton>("按钮5");
    按钮4 = units_.get<QPushButton>("按钮4");
    高级表格1 = units_.get<高级表格>("高级表格1");
    按钮2 = units_.get<QPushButton>("按钮2");
    按钮1 = units_.get<QPushButton>("按钮1");
}

void 题库维护窗口::bindEvents() {
    connect(按钮5, &QAbstractButton::clicked, this, &题库维护窗口::打开导入模板);
    connect(按钮4, &QAbstractButton::clicked, this, &题库维护窗口::从Excel导入);
    connect(高级表格1, &platform::AdvancedGridBase::currentCellMoved, this, &题库维护窗口::表格末行追加);
    connect(按钮2, &QAbstractButton::clicked, this, &题库维护窗口::保存并退出);
    connect(按钮1, &QAbstractButton::clicked, this, &题库维护窗口::全部设为未抽);
}

void 题库维护窗口::题库维护窗口_创建完毕() {
    platform::enableVisualStyle(1);

    const QString path = 数据库路径();
    const platform::Result<> connected = 数据库连接2.connect(path, QString());
    记录集2.bind(数据库连接2);
    // The count and every row are read in one read transaction: they see one state of the file, so another
    // program's write between them can neither empty the grid nor leave a row of it blank or missing.
    数据库读事务 reading(数据库连接2);
    const platform::Result<> filled =
        查询结果填表(记录集2, questionGridSelect(), *高级表格1, 列宽表, 列标题表, 列类型表, 0);
    // Ended at once: the lock goes before the operator sees the window.
    const platform::Result<> read = reading.begun() ? filled : reading.begun();
    reading.end();
    bankRead_ = connected && read;

    const int rows = 高级表格1->rowCount();
    for (int r = 1; r <= rows - 1; ++r)
        高级表格1->setCell(r, kNumberColumn, QString::number(r));

    alignQuestionGrid(*高级表格1);

    // The box names the file and says what is wrong with it; it comes over the window once it is shown.
    showDatabaseStartOnceShown(path, connected, 数据库连接2.warning(), platform::DatabaseTask::ReadBank, read);
}

void 题库维护窗口::题库维护窗口_将被销毁() {
    // The same two shut-down steps in the same order as at the end of an import, then the quit: each does
    // nothing when no workbook is open or attached and the application is not running.
    Excel工作簿1.close();
    Excel工作簿1.detach();
    Excel程序1.quit();
    数据库连接2.close();
}

void 题库维护窗口::closeEvent(QCloseEvent* event) {
    if (importing_) {
        event->ignore();
        return;
    }
    StoredWindow::closeEvent(event);
}

void 题库维护窗口::表格末行追加() {
    const int q = 高级表格1->currentRow();
    const int rows = 高级表格1->rowCount();
    if (q != rows - 1)
        return;
    for (int r = 1; r <= rows - 1; ++r) {
        高级表格1->setCell(r, kNumberColumn, QString::number(r));
        高级表格1->setCell(r, kDrawnColumn, QStringLiteral("0"));
    }
    高级表格1->setRowCount(rows + 1);
}

void 题库维护窗口::全部设为未抽() {
    const int rows = 高级表格1->rowCount();
    for (int r = 1; r <= rows - 1; ++r)
        高级表格1->setCell(r, kDrawnColumn, QStringLiteral("0"));
    if (高级表格1->cell(rows - 1, kTypeColumn).isEmpty())
        高级表格1->setCell(rows - 1, kDrawnColumn, QString());
}
