#include "DatabaseConnection.h"

#include <QFileInfo>

#include <sqlite3.h>

数据库连接::~数据库连接() {
    close();
}

bool 数据库连接::connect(const QString& path, const QString& password) {
    Q_UNUSED(password);
    close();
    lastError_.clear();
    if (!QFileInfo(path).isFile()) {
        lastError_ = QStringLiteral("file not found");
        return false;
    }
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    // Opening is lazy: read the schema now, so a file that is no database fails here and not at the first
    // statement.
    char* error = nullptr;
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &error) != SQLITE_OK) {
        lastError_ = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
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
        lastError_ = QStringLiteral("the database is not open");
        return;
    }
    // Immediate: the write lock is taken now, so a save that cannot have it fails before it changes a row.
    char* error = nullptr;
    if (sqlite3_exec(connection_.handle(), "begin immediate", nullptr, nullptr, &error) == SQLITE_OK) {
        active_ = true;
    } else {
        lastError_ = QString::fromUtf8(error ? error : sqlite3_errmsg(connection_.handle()));
    }
    sqlite3_free(error);
}

数据库事务::~数据库事务() {
    if (active_)
        sqlite3_exec(connection_.handle(), "rollback", nullptr, nullptr, nullptr);
}

bool 数据库事务::commit() {
    if (!active_)
        return false;
    char* error = nullptr;
    if (sqlite3_exec(connection_.handle(), "commit", nullptr, nullptr, &error) != SQLITE_OK) {
        lastError_ = QString::fromUtf8(error ? error : sqlite3_errmsg(connection_.handle()));
        sqlite3_free(error);
        return false; // still active: the destructor rolls it back
    }
    active_ = false;
    return true;
}
