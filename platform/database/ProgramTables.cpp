/*
 * Holds the fixed list of tables and fields, built on the first call and handed out by reference,
 * so callers share one read-only copy.
 */
#include "ProgramTables.h"

namespace platform {

const QList<ProgramTable>& programTables() {
    static const QList<ProgramTable> tables{
        {QStringLiteral("题库"),
         {QStringLiteral("编号"), QStringLiteral("类型"), QStringLiteral("题目"), QStringLiteral("答案"),
          QStringLiteral("限时"), QStringLiteral("分值"), QStringLiteral("是否抽过")}},
        {QStringLiteral("分数"), {QStringLiteral("id"), QStringLiteral("选手"), QStringLiteral("分数")}},
    };
    return tables;
}

} // namespace platform
