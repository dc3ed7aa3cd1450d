#pragma once

#include "platform/failure/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

class 记录集;
class 高级表格;

// Fills a grid with the result of a query: row 0 takes the column titles, rows 1 on one record each, in
// the statement's order, columns 1 on the record's fields in order (column 0 is left to the caller).
// Each title j, type j and width j (counted from 1) sets up column j-1; a column of type 2 gets
// `数值列参数`. `区域格式值` is the block display setting laid over the whole grid at the end. The
// grid is hidden while it is filled. The record set stays open on the statement.
//
// When the three arrays differ in length, the message of the count check is shown and nothing else is
// done. When the statement, the count of its rows or the read of a field fails, the grid shows the titles
// and no data rows. The result is whether the grid holds the query's whole result, and why not. The count
// and the rows are read one after the other: a caller whose file other programs may change meanwhile runs
// the fill inside a read transaction (数据库读事务), so that they agree.
platform::Result<> 查询结果填表(记录集& 查询记录集, const QString& 查询语句, 高级表格& 目标表格,
                                const QList<int>& 列宽表, const QStringList& 列标题表, const QList<int>& 列类型表,
                                int 数值列参数, int 区域格式值 = 0);
