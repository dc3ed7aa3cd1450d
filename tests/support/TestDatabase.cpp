/*
 * Gives tests real SQLite files to work on, and a look into them from outside. One function builds
 * the file from the schema and the test's statements, and another turns a question into such a
 * statement; both the reading and the damaging open the finished file by its path. Each function
 * opens and closes its own handle, so no connection is shared between calls. Failure while running
 * SQL during the build throws, whereas the query answers with no rows and the damage with false.
 */
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <sqlite3.h>

#include <stdexcept>

namespace {
// The text O'Brien becomes 'O''Brien'; a missing text becomes the bare word NULL, which differs
// from the empty literal ''.
QString sqlLiteral(const std::optional<QString>& text) {
    if (!text)
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(*text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The message is copied before sqlite3_free() because the exception outlives SQLite's buffer.
void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error("test database: " + message + " in: " + sql.toStdString());
    }
}
} // namespace

QString makeTestDatabase(const QString& directory, const QStringList& statements, const QString& fileName) {
    const QString path = QDir(directory).filePath(fileName);
    // A file left from an earlier call would still hold its tables and rows, so the build starts
    // without it.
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

QString insertQuestion(const TestQuestion& q) {
    // The order here must match the column list below, since values are paired with columns by
    // position alone.
    const QStringList values{sqlLiteral(q.type),  sqlLiteral(q.title),  sqlLiteral(q.answer),
                             sqlLiteral(q.limit), sqlLiteral(q.points), sqlLiteral(q.drawn)};
    return QStringLiteral("insert into 题库 (类型, 题目, 答案, 限时, 分值, 是否抽过) values (") +
           values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList queryRows(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that one has to be closed
        // too.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // A null pointer stands for SQL NULL, and "<null>" keeps it apart from an empty
                // text.
                fields << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool damageLastPageOf(const QString& path, const QString& name) {
    sqlite3* db = nullptr;
    int root = 0;
    int pageSize = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select rootpage, (select page_size from pragma_page_size) from sqlite_master "
                               "where name = ?",
                               -1, &statement, nullptr) == SQLITE_OK) {
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                root = sqlite3_column_int(statement, 0);
                pageSize = sqlite3_column_int(statement, 1);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    // An unknown name leaves root at 0, as does an entry without a b-tree of its own, such as a
    // view. Closing the handle first means that SQLite no longer has the file open while its bytes
    // are changed.
    if (root < 2 || pageSize <= 0)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // From the root down the right-most child pointers (bytes 8 to 11 of an interior page's header) to the
    // last leaf. Page 1 never lies on the way: it holds the schema.
    qint64 page = root;
    // The bound ends the walk even if the child pointers form a loop.
    for (int depth = 0; depth < 64; ++depth) {
        // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192.
        const qint64 at = (page - 1) * pageSize;
        if (page < 2 || at + 12 > bytes.size())
            return false;
        const auto type = static_cast<unsigned char>(bytes[at]);
        if (type == 0x0D || type == 0x0A) { // a leaf of a table or of an index
            // Zero is none of the four b-tree page types; the cells stay untouched.
            bytes[at] = 0;
            return file.seek(0) && file.write(bytes) == bytes.size();
        }
        if (type != 0x05 && type != 0x02)
            return false;
        page = qFromBigEndian<quint32>(bytes.constData() + at + 8);
    }
    return false;
}
