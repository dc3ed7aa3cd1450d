#include "question_bank/BankWindow.h"

#include "core/Files.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/ShellOpen.h"
#include "question_bank/ExcelImport.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The window's grid as the import writes it. The grid's own writes never raise its notification, so the
// import's cells, the new row count and the rows that go leave the last-row rule alone.
class WindowGrid final : public ImportGrid {
public:
    explicit WindowGrid(高级表格& grid) : grid_(grid) {}

    int rowCount() const override { return grid_.rowCount(); }
    void setRowCount(int rows) override { grid_.setRowCount(rows); }
    int columnCount() const override { return grid_.columnCount(); }
    void setColumnCount(int columns) override { grid_.setColumnCount(columns); }
    QString cellText(int row, int column) const override { return grid_.cell(row, column); }
    void setCellText(int row, int column, const QString& text) override { grid_.setCell(row, column, text); }

private:
    高级表格& grid_;
};

} // namespace

void 题库维护窗口::从Excel导入() {
    if (importing_)
        return;
    const QScopedValueRollback running(importing_, true);

    Excel程序1.start();
    Excel工作簿1.attach(Excel程序1);

    // A cancel stops here with nothing shown; Excel stays started until the next import or the window's end.
    const QString path = 通用对话框1.choose(this);
    if (path.isEmpty())
        return;

    // The whole sheet is read into memory before the grid is written, and nothing in between lets the
    // window's events run: the grid takes the sheet in one go.
    WindowGrid grid(*高级表格1);
    if (const platform::Result<> imported = importFirstWorksheet(Excel程序1, Excel工作簿1, path, grid); !imported) {
        platform::showMessage(this, platform::workbookReasonForOperator(path, imported.failure()),
                              platform::errorTitle());
        return;
    }

    alignQuestionGrid(*高级表格1);
    const int columns = std::min(static_cast<int>(列宽表.size()), 高级表格1->columnCount());
    for (int c = 0; c < columns; ++c)
        高级表格1->setColumnWidth(c, 列宽表[c]);

    platform::showMessage(this, QStringLiteral("导入成功"));
}

void 题库维护窗口::打开导入模板() {
    // The desktop reports a missing file or a missing program itself.
    platform::openDocument(导入模板路径());
}
