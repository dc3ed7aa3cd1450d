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
