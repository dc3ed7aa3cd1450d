#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Builds a database file with the program's schema and the given statements, for tests.
// Returns the path of the new file inside `directory`.
QString makeTestDatabase(const QString& directory, const QStringList& statements,
                         const QString& fileName = QStringLiteral("data.mdb"));

// A question as a test stores it in 题库: every field a text, as the program keeps them. A drawn flag of
// std::nullopt is stored as NULL, as a file written by another program may hold it.
struct TestQuestion {
    QString type{};
    QString title{};
    QString answer{};
    QString limit = QStringLiteral("30");
    QString points{};
    std::optional<QString> drawn = QStringLiteral("0");
};

// The statement that inserts the question, for makeTestDatabase() or another connection: each text written
// as an SQL literal, its quotes doubled.
QString insertQuestion(const TestQuestion& question);

// Runs one query on a database file through a separate handle and returns each row's fields joined by
// "|", so that a test sees exactly what another connection sees.
QStringList queryRows(const QString& path, const QString& sql);

// Damages the database file as a failing disk would: the last page of the b-tree of the table or index
// `name` (the one holding its last rows) gets a page type that SQLite refuses, so every read that reaches
// that page fails as "database disk image is malformed" while the reads that stay on its other pages and
// on the other tables work. False when the file or the name could not be found.
bool damageLastPageOf(const QString& path, const QString& name);
