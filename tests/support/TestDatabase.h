#pragma once

#include <QString>
#include <QStringList>

// Builds a database file with the program's schema and the given statements, for tests.
// Returns the path of the new file inside `directory`.
QString makeTestDatabase(const QString& directory, const QStringList& statements,
                         const QString& fileName = QStringLiteral("data.mdb"));

// Runs one query on a database file through a separate handle and returns each row's fields joined by
// "|", so that a test sees exactly what another connection sees.
QStringList queryRows(const QString& path, const QString& sql);

// Damages the database file as a failing disk would: the last page of the b-tree of the table or index
// `name` (the one holding its last rows) gets a page type that SQLite refuses, so every read that reaches
// that page fails as "database disk image is malformed" while the reads that stay on its other pages and
// on the other tables work. False when the file or the name could not be found.
bool damageLastPageOf(const QString& path, const QString& name);
