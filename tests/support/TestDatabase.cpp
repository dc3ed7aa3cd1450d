/*
 * Creates SQLite files for tests from the schema file plus extra statements, and reads them back
 * through a separate read-only connection. Building throws when the schema or a statement fails,
 * so a broken fixture stops the test. Reading throws nothing: a failed open, a failed query and an
 * empty result all give an empty list.
 */
#include "TestDatabase.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace {
void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "failed";
        // SQLite allocated this text, so it is freed here, after the copy and before the throw.
        sqlite3_free(error);
        throw std::runtime_error("test database: " + message + " in: " + sql.toStdString());
    }
}
} // namespace

QString makeTestDatabase(const QString& directory, const QStringList& statements, const QString& fileName) {
    const QString path = QDir(directory).filePath(fileName);
    // The schema must run on an empty file, not on an earlier test's tables.
    QFile::remove(path);
    QFile schema(QStringLiteral(CONTEST_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("test database: schema not found");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    exec(db, QString::fromUtf8(schema.readAll()));
    for (const QString& statement : statements)
        exec(db, statement);
    sqlite3_close(db);
    return path;
}

QStringList queryRows(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // Keeps NULL apart from empty text: 甲 with NULL gives "甲|<null>".
                fields << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }
    // Must precede the close, which SQLite refuses while a statement is open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}
