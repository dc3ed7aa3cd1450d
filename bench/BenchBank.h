#pragma once

#include <QString>

#include <vector>

struct sqlite3;

// A database file with the program's schema and `questions` undrawn compulsory questions, made anew at
// `path` in one transaction. Returns false (with a line on stderr) when the file cannot be made.
[[nodiscard]] bool makeQuestionBank(const QString& path, int questions);

// The number of undrawn compulsory questions in the file, read through a connection of its own; -1 when
// the file cannot be read.
int undrawnQuestions(const QString& path);

// The six texts of every question, read with the bank window's own statement straight through SQLite's C API:
// what any program showing the bank must at least do. Empty when the file cannot be read.
std::vector<QString> readBankTexts(const QString& path);
