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
    QString lastError() const { return lastError_; }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString lastError_;
};
