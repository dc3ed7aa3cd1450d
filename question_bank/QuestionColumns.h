#pragma once

#include "core/DatabaseTables.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <string_view>

// One column of the question grid.
struct QuestionColumn {
    QStringView field; // the field of 题库 that the column shows and the save stores; none for the numbers
    QStringView title; // the text of row 0
    int width;         // pixels
    int type;          // the grid's column type: 2 the number column, 1 text
};

// The question grid's columns, in order: column 0 numbers the rows and is never stored, each column after it
// shows one field of 题库. The fill's arrays and statement, the save's insert, the columns that the import
// keeps, the columns of the editing rules and the alignment are all made from this table.
inline constexpr std::array<QuestionColumn, 7> kQuestionColumns{{
    {.field = {}, .title = u"题号", .width = 40, .type = 2},
    {.field = tables::question::type, .title = u"题型", .width = 80, .type = 1},
    {.field = tables::question::text, .title = u"题                   目", .width = 260, .type = 1},
    {.field = tables::question::answer, .title = u"答       案", .width = 142, .type = 1},
    {.field = tables::question::timeLimit, .title = u"限时", .width = 40, .type = 1},
    {.field = tables::question::points, .title = u"分值", .width = 40, .type = 1},
    {.field = tables::question::drawn, .title = u"是否抽过", .width = 68, .type = 1},
}};

// The grid's own columns: the row number and the six fields of a question.
inline constexpr int kQuestionGridColumns = static_cast<int>(kQuestionColumns.size());
inline constexpr int kNumberColumn = 0;
inline constexpr int kFirstFieldColumn = 1;

// The column that shows `field` of 题库; -1 for none.
constexpr int questionColumnOf(QStringView field) {
    const auto text = [](QStringView view) {
        return std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size()));
    };
    for (std::size_t column = kFirstFieldColumn; column < kQuestionColumns.size(); ++column)
        if (text(kQuestionColumns[column].field) == text(field))
            return static_cast<int>(column);
    return -1;
}

// The columns that the program reads or writes by themselves.
inline constexpr int kTypeColumn = questionColumnOf(tables::question::type);
inline constexpr int kQuestionTextColumn = questionColumnOf(tables::question::text);
inline constexpr int kAnswerColumn = questionColumnOf(tables::question::answer);
inline constexpr int kDrawnColumn = questionColumnOf(tables::question::drawn);
static_assert(kTypeColumn > 0 && kQuestionTextColumn > 0 && kAnswerColumn > 0 && kDrawnColumn > 0);

// The save stores, and the statements name, the columns from kFirstFieldColumn on: each of them must show a
// field, and the number column none.
constexpr bool fieldsFollowTheNumberColumn() {
    for (std::size_t column = 0; column < kQuestionColumns.size(); ++column)
        if (kQuestionColumns[column].field.isNull() != (column < kFirstFieldColumn))
            return false;
    return kNumberColumn + 1 == kFirstFieldColumn;
}
static_assert(fieldsFollowTheNumberColumn());
