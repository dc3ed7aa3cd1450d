#include "DatabaseConnection.h"

#include "DatabaseReasons.h"
#include "ProgramTables.h"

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

QString cannotOpen(const QString& path, const QString& reason) {
    return QStringLiteral("无法打开数据库文件：") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason;
}

QString cannotOpen(const QString& path, const platform::Failure& failure) {
    return cannotOpen(path, platform::reasonForOperator(failure));
}

QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QStringLiteral("“") + name + QStringLiteral("”");
    return quoted.join(QStringLiteral("、"));
}

// What the file lacks of the program's tables and fields, one line per table; empty when nothing.
QString missingTablesAndFields(sqlite3* db) {
    QStringList missingTables;
    QStringList lines;
    for (const platform::ProgramTable& table : platform::programTables()) {
        const QByteArray tableName = table.name.toUtf8();
        if (sqlite3_table_column_metadata(db, "main", tableName.constData(), nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr) != SQLITE_OK) {
            missingTables << table.name;
            continue;
        }
        QStringList missingFields;
        for (const QString& field : table.fields)
            if (sqlite3_table_column_metadata(db, "main", tableName.constData(), field.toUtf8().constData(), nullptr,
                                              nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
                missingFields << field;
        if (!missingFields.isEmpty())
            lines << QStringLiteral("表“%1”缺少字段").arg(table.name) + quotedList(missingFields) +
                         QStringLiteral("。");
    }
    if (!missingTables.isEmpty())
        lines.prepend(QStringLiteral("数据库中缺少表") + quotedList(missingTables) + QStringLiteral("。"));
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

bool 数据库连接::connect(const QString& path, const QString& password) {
    Q_UNUSED(password);
    close();
    lastError_.clear();
    warning_.clear();
    if (!QFileInfo(path).isFile()) {
        lastError_ = cannotOpen(path, platform::Failure{platform::FailureCode::FileMissing, {}});
        return false;
    }
    sqlite3* db = nullptr;
    // Read-write where the system allows it; SQLite falls back to reading a write-protected file.
    const int mode = readOnlyOpenForTesting() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, mode | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ =
            cannotOpen(path, db ? platform::failureOf(db) : platform::Failure{platform::FailureCode::OutOfMemory, {}});
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Opening is lazy: read the schema now, so a file that is no database fails here and not at the first
    // statement.
    const int schema = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (schema == SQLITE_BUSY) {
        // Another program is writing the file. It is not broken: the connection is kept, and the windows go
        // on once that program lets go. Its tables are checked by each statement then.
        db_ = db;
        warning_ = QStringLiteral("数据库文件正被其他程序锁定：") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\n其他程序正在写入该文件，在它结束之前无法读取或保存题目和分数。");
        return true;
    }
    if (schema != SQLITE_OK) {
        lastError_ = cannotOpen(path, platform::failureOf(db));
        sqlite3_close_v2(db);
        return false;
    }
    if (const QString missing = missingTablesAndFields(db); !missing.isEmpty()) {
        lastError_ = cannotOpen(path, missing);
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    if (sqlite3_db_readonly(db, "main") == 1)
        warning_ = QStringLiteral("数据库文件是只读的：") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\n题目和分数可以读取，但任何修改（包括把抽中的题标记为已抽过）都无法保存。");
    else if (anotherProgramIsWriting(db))
        warning_ = QStringLiteral("数据库文件正被其他程序锁定：") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\n其他程序正在修改该文件，在它结束之前任何修改（包括把抽中的题标记为已抽过）都"
                                  "无法保存。");
    return true;
}

void 数据库连接::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

数据库事务::数据库事务(数据库连接& connection) : connection_(connection) {
    if (!connection_.isOpen()) {
        lastError_ = platform::reasonForOperator({platform::FailureCode::NotOpen, {}});
        return;
    }
    // Immediate: the write lock is taken now, so a save that cannot have it fails before it changes a row.
    if (sqlite3_exec(connection_.handle(), "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK)
        active_ = true;
    else
        lastError_ = platform::reasonForOperator(platform::failureOf(connection_.handle()));
}

数据库事务::~数据库事务() {
    if (active_)
        sqlite3_exec(connection_.handle(), "rollback", nullptr, nullptr, nullptr);
}

bool 数据库事务::commit() {
    if (!active_)
        return false;
    if (sqlite3_exec(connection_.handle(), "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = platform::reasonForOperator(platform::failureOf(connection_.handle()));
        return false; // still active: the destructor rolls it back
    }
    active_ = false;
    return true;
}

数据库读事务::数据库读事务(数据库连接& connection) : connection_(connection) {
    if (!connection_.isOpen()) {
        lastError_ = platform::reasonForOperator({platform::FailureCode::NotOpen, {}});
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
        lastError_ = platform::reasonForOperator(platform::failureOf(connection_.handle()));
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
