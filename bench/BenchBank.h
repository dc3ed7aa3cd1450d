#pragma once

#include <QString>

struct sqlite3;

// A database file with the program's schema and `questions` undrawn compulsory questions, made anew at
// `path` in one transaction. Returns false (with a line on stderr) when the file cannot be made.
[[nodiscard]] bool makeQuestionBank(const QString& path, int questions);

// The number of undrawn compulsory questions in the file, read through a connection of its own; -1 when
// the file cannot be read.
int undrawnQuestions(const QString& path);
