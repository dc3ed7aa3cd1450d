#include "platform/database/DatabaseConnection.h"

#include "platform/database/DatabaseReasons.h"
#include "platform/database/ProgramTables.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

namespace {

// How long a statement waits for another program's lock before it gives up: long enough for a save of the
// other windows to finish, short enough that the contest screen never seems to hang.
constexpr int kBusyTimeoutMs = 1000;

bool& readOnlyOpenForTesting() {
    static bool readOnly = false;
    return readOnly;
}

// What the file lacks of the program's tables and fields (the detail of FailureCode::SchemaIncomplete); empty
// when nothing.
QString missingTablesAndFields(sqlite3* db) {
    QStringList lines;
    for (const platform::ProgramTable& table : platform::programTables()) {
        const QByteArray tableName = table.name.toUtf8();
        if (sqlite3_table_column_metadata(db, "main", tableName.constData(), nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr) != SQLITE_OK) {
            lines << platform::tableAndFields(table.name);
            continue;
        }
        QStringList missingFields;
        for (const QString& field : table.fields)
            if (sqlite3_table_column_metadata(db, "main", tableName.constData(), field.toUtf8().constData(), nullptr,
                                              nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
                missingFields << field;
        if (!missingFields.isEmpty())
            lines << platform::tableAndFields(table.name, missingFields);
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether another program has a write under way on the file: it still lets us read, but no change of ours
// can be stored until it ends. Taking the write lock and letting it go at once writes nothing.
bool anotherProgramIsWriting(sqlite3* db) {
    if (sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_BUSY)
        return true;
    if (sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    return false;
}

} // namespace

数据库连接::~数据库连接() {
    close();
}

void 数据库连接::setReadOnlyOpenForTesting(bool readOnly) {
    readOnlyOpenForTesting() = readOnly;
}

platform::Result<> 数据库连接::connect(const QString& path, const QString& password) {
    using platform::FailureCode;
    Q_UNUSED(password);
    close();
    warning_ = {};
    if (!QFileInfo(path).isFile())
        return FailureCode::FileMissing;
    sqlite3* db = nullptr;
    // Read-write where the system allows it; SQLite falls back to reading a write-protected file.
    const int mode = readOnlyOpenForTesting() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, mode | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const platform::Failure failure =
            db ? platform::failureOf(db) : platform::Failure{FailureCode::OutOfMemory, {}};
        sqlite3_close_v2(db);
        return failure;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const QString file = QDir::toNativeSeparators(path);
    // Opening is lazy: read the schema now, so a file that is no database fails here and not at the first
    // statement.
    const int schema = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (schema == SQLITE_BUSY) {
        // Another program is writing the file. It is not broken: the connection is kept, and the windows go
        // on once that program lets go. Its tables are checked by each statement then.
        db_ = db;
        warning_ = {FailureCode::ConnectedWhileLocked, file};
        return {};
    }
    if (schema != SQLITE_OK) {
        const platform::Failure failure = platform::failureOf(db);
        sqlite3_close_v2(db);
        return failure;
    }
    if (const QString missing = missingTablesAndFields(db); !missing.isEmpty()) {
        sqlite3_close_v2(db);
        return {FailureCode::SchemaIncomplete, missing};
    }
    db_ = db;
    if (sqlite3_db_readonly(db, "main") == 1)
        warning_ = {FailureCode::ConnectedReadOnly, file};
    else if (anotherProgramIsWriting(db))
        warning_ = {FailureCode::ConnectedWhileWriting, file};
    return {};
}

void 数据库连接::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

数据库事务::数据库事务(数据库连接& connection) : connection_(connection) {
    if (!connection_.isOpen()) {
        begun_ = platform::FailureCode::NotOpen;
        return;
    }
    // Immediate: the write lock is taken now, so a save that cannot have it fails before it changes a row.
    if (sqlite3_exec(connection_.handle(), "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK)
        active_ = true;
    else
        begun_ = platform::failureOf(connection_.handle());
}

数据库事务::~数据库事务() {
    if (active_)
        sqlite3_exec(connection_.handle(), "rollback", nullptr, nullptr, nullptr);
}

platform::Result<> 数据库事务::commit() {
    if (!active_)
        return begun_; // never begun, or committed already
    if (sqlite3_exec(connection_.handle(), "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::failureOf(connection_.handle()); // still active: the destructor rolls it back
    active_ = false;
    return {};
}

platform::Result<> inOneTransaction(数据库连接& connection, const std::function<platform::Result<>()>& changes) {
    数据库事务 transaction(connection);
    if (!transaction.begun())
        return transaction.begun();
    if (platform::Result<> made = changes(); !made)
        return made;
    return transaction.commit();
}

数据库读事务::数据库读事务(数据库连接& connection) : connection_(connection) {
    if (!connection_.isOpen()) {
        begun_ = platform::FailureCode::NotOpen;
        return;
    }
    if (sqlite3_get_autocommit(connection_.handle()) == 0) {
        active_ = true;
        return;
    }
    // Deferred: the lock is taken by the first read, so a file that another program holds fails that read
    // with its own reason, as it would without the transaction.
    if (sqlite3_exec(connection_.handle(), "begin", nullptr, nullptr, nullptr) == SQLITE_OK) {
        active_ = true;
        owned_ = true;
    } else {
        begun_ = platform::failureOf(connection_.handle());
    }
}

数据库读事务::~数据库读事务() {
    end();
}

void 数据库读事务::end() {
    active_ = false;
    if (!owned_)
        return;
    owned_ = false;
    // A failed read may have ended the transaction already (SQLite rolls back on some errors).
    if (!connection_.isOpen() || sqlite3_get_autocommit(connection_.handle()) != 0)
        return;
    if (sqlite3_exec(connection_.handle(), "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(connection_.handle(), "rollback", nullptr, nullptr, nullptr);
}
