#pragma once

#include <QStringView>

#include <array>
#include <span>

// The tables of data.mdb and their fields, each in the order of its columns in assets/data/schema.sql. The
// connection checks a file against these, and the question bank names its fields from them.
namespace tables {

// 题库, one row per question. Every field but the key holds text.
namespace question {
inline constexpr QStringView table = u"题库";
inline constexpr QStringView key = u"编号"; // assigned by the database on insert; the program never writes it
inline constexpr QStringView type = u"类型";
inline constexpr QStringView text = u"题目";
inline constexpr QStringView answer = u"答案";
inline constexpr QStringView timeLimit = u"限时"; // whole seconds
inline constexpr QStringView points = u"分值";
inline constexpr QStringView drawn = u"是否抽过"; // "0" not drawn yet, "1" drawn
inline constexpr std::array fields{key, type, text, answer, timeLimit, points, drawn};
} // namespace question

// 分数, one row per team, in the order of its key.
namespace team {
inline constexpr QStringView table = u"分数";
inline constexpr QStringView key = u"id"; // assigned by the database on insert; only the sort key
inline constexpr QStringView contestant = u"选手";
inline constexpr QStringView score = u"分数"; // an integer
inline constexpr std::array fields{key, contestant, score};
} // namespace team

struct Table {
    QStringView name;
    std::span<const QStringView> fields;
};

// Every table of the file, each with all its fields.
inline constexpr std::array<Table, 2> all{{
    {.name = question::table, .fields = question::fields},
    {.name = team::table, .fields = team::fields},
}};

} // namespace tables
