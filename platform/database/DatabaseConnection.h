#pragma once

#include <QString>

struct sqlite3;

// A connection to the program's database file. The file is opened for reading and writing and is never
// created: a missing file fails to connect. Several connections to one file may be open at once; what
// one of them changes is seen by statements opened later through another.
class 数据库连接 {
public:
    数据库连接() = default;
    ~数据库连接();
    数据库连接(const 数据库连接&) = delete;
    数据库连接& operator=(const 数据库连接&) = delete;

    // Opens the connection on `path`, closing an earlier one first. The password is accepted for the
    // callers' sake; the file format has none.
    [[nodiscard]] bool connect(const QString& path, const QString& password);
    void close();

    bool isOpen() const { return db_ != nullptr; }
    // Why the last connect failed, in words for the operator; empty after a connect that succeeded.
    QString lastError() const { return lastError_; }
    // After a connect that succeeded: what the operator should know although the file can be used (it is
    // read-only, or another program holds a lock on it now); empty when there is nothing to say.
    QString warning() const { return warning_; }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString lastError_;
    QString warning_;
};

// A transaction on a connection: begun when made, rolled back when it goes out of scope unless it was
// committed, so every early return of a save leaves the database as it was.
class 数据库事务 {
public:
    explicit 数据库事务(数据库连接& connection);
    ~数据库事务();
    数据库事务(const 数据库事务&) = delete;
    数据库事务& operator=(const 数据库事务&) = delete;

    // Whether the transaction could be begun; when not, lastError() says why.
    bool isActive() const { return active_; }
    [[nodiscard]] bool commit();
    QString lastError() const { return lastError_; }

private:
    数据库连接& connection_;
    bool active_ = false;
    QString lastError_;
};
