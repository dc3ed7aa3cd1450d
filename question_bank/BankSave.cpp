#include "question_bank/BankWindow.h"

#include "platform/dialogs/MessageBox.h"

namespace {

// A cell never written reads as a null text: every field is stored as a text, never as no value, whatever the
// record set makes of a null text.
QString asStoredText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void 题库维护窗口::保存并退出() {
    if (importing_)
        return; // it would store a grid that the running import is about to replace
    if (!写回题库())
        return; // the window stays, with the grid as it was
    platform::showMessage(this, QStringLiteral("保存成功，请重新启动软件"));
    // The contest screen reads the bank only when it starts: the operator starts the program again.
    closeAndEndProgram();
}

bool 题库维护窗口::写回题库() {
    if (!bankRead_) {
        platform::showMessage(this, QStringLiteral("题库没有读入，不能保存：保存会用表格替换整个题库。"),
                              platform::errorTitle());
        return false;
    }
    // The delete and every insert stand or fall together: a failure leaves every question where it was.
    if (const platform::Result<> saved = inOneTransaction(数据库连接2, [this] { return replaceBankRows(); }); !saved) {
        platform::showMessage(
            this, QStringLiteral("保存失败，题库未作改动：%1").arg(platform::reasonForOperator(saved.failure())),
            platform::errorTitle());
        return false;
    }
    return true;
}

platform::Result<> 题库维护窗口::replaceBankRows() {
    const int rows = 高级表格1->rowCount();
    if (platform::Result<> deleted = 记录集2.execute(QStringLiteral("delete from 题库")); !deleted)
        return deleted;

    const QString insert = questionRowInsert();
    for (int r = 1; r <= rows - 1; ++r) {
        QStringList fields;
        for (int c = kFirstFieldColumn; c < kQuestionGridColumns; ++c)
            fields << asStoredText(高级表格1->cell(r, c));
        // Compiled once, run again with each row's texts bound.
        if (platform::Result<> inserted = 记录集2.execute(insert, fields); !inserted)
            return inserted;
    }
    return {};
}
