#pragma once

#include <QString>

struct sqlite3;

// A connection to the program's database file. The file is opened for reading and writing and is never
// created: a missing file fails to connect, and so does one that lacks a table or field of the program
// (platform/database/ProgramTables.h). Several connections to one file may be open at once; what one of
// them changes is seen by statements opened later through another. A statement that finds the file locked
// by another program's write gives up after about a second rather than freeze the window.
class 数据库连接 {
public:
    数据库连接() = default;
    ~数据库连接();
    数据库连接(const 数据库连接&) = delete;
    数据库连接& operator=(const 数据库连接&) = delete;

    // Opens the connection on `path`, closing an earlier one first. The password is accepted for the
    // callers' sake; the file format has none. A file that another program is writing (or has locked
    // whole) connects all the same, with a warning: the lock is let go when that program is done.
    [[nodiscard]] bool connect(const QString& path, const QString& password);
    void close();

    bool isOpen() const { return db_ != nullptr; }
    // Why the last connect failed, as a whole message for the operator's "错误" box: the file and what is
    // wrong with it ("无法打开数据库文件：…" and the reason on the next line). Empty after a success.
    QString lastError() const { return lastError_; }
    // After a connect that succeeded: what the operator should know although the file can be used (it is
    // read-only, or another program holds a write lock on it now), as a whole message that names the file;
    // empty when there is nothing to say.
    QString warning() const { return warning_; }

    // Tests open every file with SQLite's read-only open, as a write-protected file is opened.
    static void setReadOnlyOpenForTesting(bool readOnly);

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

    // Whether the transaction could be begun; when not, lastError() says why in words for the operator.
    bool isActive() const { return active_; }
    [[nodiscard]] bool commit();
    QString lastError() const { return lastError_; }

private:
    数据库连接& connection_;
    bool active_ = false;
    QString lastError_;
};

// A read transaction on a connection: the statements run while it lasts all see one state of the file, and
// no other program's change lands between them. The file's shared lock is taken by the first read and held
// to the end, so a count and the rows read after it always agree. Begun when made, ended when it goes; a
// transaction already open on the connection is left to its owner, and its reads are one state already.
class 数据库读事务 {
public:
    explicit 数据库读事务(数据库连接& connection);
    ~数据库读事务();
    数据库读事务(const 数据库读事务&) = delete;
    数据库读事务& operator=(const 数据库读事务&) = delete;

    // Whether the reads run inside one transaction; when not, lastError() says why in words for the operator.
    bool isActive() const { return active_; }
    // Ends the transaction and lets the lock go, so that other programs (and the save) can write again.
    // Nothing was written in it, so there is nothing that ending it could lose.
    void end();
    QString lastError() const { return lastError_; }

private:
    数据库连接& connection_;
    bool active_ = false;
    bool owned_ = false; // begun here, so ended here
    QString lastError_;
};
