#include "question_bank/QueryFill.h"

#include "platform/database/RecordSet.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/grid/AdvancedGrid.h"

platform::Result<> 查询结果填表(记录集& 查询记录集, const QString& 查询语句, 高级表格& 目标表格,
                                const QList<int>& 列宽表, const QStringList& 列标题表, const QList<int>& 列类型表,
                                int 数值列参数, int 区域格式值) {
    if (列标题表.size() != 列类型表.size() || 列宽表.size() != 列类型表.size()) {
        const platform::Failure mismatch{platform::FailureCode::MismatchedColumns, {}};
        platform::showMessage(目标表格.window(), platform::reasonForOperator(mismatch));
        return mismatch;
    }

    目标表格.hide();
    platform::Result<> read = 查询记录集.open(查询语句);
    int records = 0;
    if (read) {
        const platform::Result<int> counted = 查询记录集.recordCount();
        if (counted)
            records = *counted;
        else
            read = counted.failure();
    }
    const int n = static_cast<int>(列标题表.size());
    // A statement that failed still leaves the titles standing, so the operator sees which grid it is.
    const int columns = read ? 查询记录集.fieldCount() + 1 : n;
    const int rows = read ? records + 1 : 1;
    目标表格.setRowCount(rows);
    目标表格.setColumnCount(columns);

    for (int j = 1; j <= n; ++j) {
        const int column = j - 1;
        const int type = 列类型表[column];
        目标表格.setCell(0, column, 列标题表[column]);
        目标表格.setColumnType(column, type);
        if (type == 2)
            目标表格.setNumberColumnSetting(column, 数值列参数);
        目标表格.setColumnWidth(column, 列宽表[column]);
    }

    // Every read is checked: a row that could not be read must not stand in the grid as a blank one. A move
    // that failed leaves no current record, so the read of the next row fails.
    for (int r = 1; read && r < rows; ++r) {
        for (int c = 1; read && c < columns; ++c) {
            const platform::Result<QString> text = 查询记录集.readText(c - 1);
            if (!text)
                read = text.failure();
            目标表格.setCell(r, c, text.valueOr(QString()));
        }
        查询记录集.moveNext();
    }
    // Part of a result is no result: the titles stand alone, as after a statement that failed.
    if (!read)
        目标表格.setRowCount(1);

    目标表格.show();
    目标表格.setRowColours(1, 0xFFFFFF, 0xE7EFE7);
    目标表格.setBlockDisplay(0, 0, 目标表格.rowCount(), 目标表格.columnCount(), 区域格式值);
    return read;
}
