#include "platform/database/DatabaseReasons.h"

#include <sqlite3.h>

namespace platform {

namespace {

// SQLite has no code of its own for a statement that names a table or field the file lacks: its generic
// SQLITE_ERROR carries the name in the message, and only there.
Failure missingNameOr(const QString& message) {
    static const QLatin1String noTable("no such table: ");
    static const QLatin1String noField("no such column: ");
    if (message.startsWith(noTable)) {
        QString table = message.mid(noTable.size());
        if (table.startsWith(QLatin1String("main.")))
            table = table.mid(5);
        return {FailureCode::MissingTable, table};
    }
    if (message.startsWith(noField))
        return {FailureCode::MissingField, message.mid(noField.size())};
    return {FailureCode::EngineError, message};
}

} // namespace

Failure failureOf(int resultCode, const QString& engineMessage) {
    const QString message = engineMessage.trimmed();
    switch (resultCode) {
    case SQLITE_READONLY_DIRECTORY:
        return {FailureCode::ReadOnlyFolder, message};
    case SQLITE_IOERR_NOMEM:
        return {FailureCode::OutOfMemory, message};
    default:
        break;
    }
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {FailureCode::Locked, message};
    case SQLITE_READONLY:
        return {FailureCode::ReadOnly, message};
    case SQLITE_NOTADB:
        return {FailureCode::NotADatabase, message};
    case SQLITE_CORRUPT:
        return {FailureCode::Corrupt, message};
    case SQLITE_FULL:
        return {FailureCode::DiskFull, message};
    case SQLITE_IOERR:
        return {FailureCode::IoError, message};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return {FailureCode::CannotOpen, message};
    case SQLITE_NOMEM:
        return {FailureCode::OutOfMemory, message};
    case SQLITE_SCHEMA:
        return {FailureCode::SchemaChanged, message};
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return {FailureCode::Refused, message};
    case SQLITE_TOOBIG:
        return {FailureCode::TooBig, message};
    case SQLITE_RANGE:
        return {FailureCode::CannotBind, message};
    case SQLITE_ERROR:
        return missingNameOr(message);
    default:
        // Also a failure reported with a code that says none: whatever failed must not pass for a success.
        return {FailureCode::EngineError, message};
    }
}

Failure failureOf(sqlite3* db) {
    if (!db)
        return {FailureCode::NotOpen, {}};
    return failureOf(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace platform
