/*
 * Runs a query and lays its result into a grid in one forward pass over the records. Mismatched
 * arrays end the call before the query or grid is touched. Otherwise the opened record set decides
 * the grid's size, and the arrays set up its columns.
 */
#include "QueryFill.h"

#include "database/RecordSet.h"
#include "dialogs/MessageBox.h"
#include "grid/AdvancedGrid.h"

bool 查询结果填表(记录集& 查询记录集, const QString& 查询语句, 高级表格& 目标表格, const QList<int>& 列宽表,
                  const QStringList& 列标题表, const QList<int>& 列类型表, int 数值列参数, int 区域格式值) {
    if (列标题表.size() != 列类型表.size() || 列宽表.size() != 列类型表.size()) {
        platform::showMessage(目标表格.window(),
                              QStringLiteral("查询字段的数量+1，列标题的数量，列宽的数量，列类型的数量不一致。"));
        return false;
    }

    目标表格.hide();
    const bool opened = 查询记录集.open(查询语句);
    const int n = static_cast<int>(列标题表.size());
    // A statement that failed still leaves the titles standing, so the operator sees which grid it is.
    const int columns = opened ? 查询记录集.fieldCount() + 1 : n;
    // Three records give four rows, with data in rows 1 to 3; a failed statement gives one row, so
    // the data loop does not run.
    const int rows = opened ? 查询记录集.recordCount() + 1 : 1;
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

    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c < columns; ++c) {
            // Declared anew for each cell, so no text carries over from the one before.
            QString text;
            查询记录集.readText(c - 1, text);
            目标表格.setCell(r, c, text);
        }
        // The reads name no record, so this step keeps the current record level with r.
        查询记录集.moveNext();
    }

    目标表格.show();
    目标表格.setRowColours(1, 0xFFFFFF, 0xE7EFE7);
    目标表格.setBlockDisplay(0, 0, 目标表格.rowCount(), 目标表格.columnCount(), 区域格式值);
    return opened;
}
