#pragma once

#include "platform/failure/Result.h"

#include <QString>

#include <functional>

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

    // Opens the connection on `path`, closing an earlier one first. Kept step: the password, which every
    // window passes empty; the file format has none, and it is not looked at. A file that another program is writing
    // (or has locked whole) connects all the same, with a warning: the lock is let go when that program is done. A
    // failure says what is wrong with the file; platform::messageForOperator() with DatabaseTask::Connect names the
    // file in the operator's words.
    [[nodiscard]] platform::Result<> connect(const QString& path, const QString& password);
    void close();

    bool isOpen() const { return db_ != nullptr; }
    // After a connect that succeeded: what the operator should know although the file can be used (it is
    // read-only, or another program holds a lock on it now), naming the file; the code None when there is
    // nothing to say.
    const platform::Failure& warning() const { return warning_; }

    // Tests open every file with SQLite's read-only open, as a write-protected file is opened.
    static void setReadOnlyOpenForTesting(bool readOnly);

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    platform::Failure warning_;
};

// A transaction on a connection: begun when made, rolled back when it goes out of scope unless it was
// committed, so every early return of a save leaves the database as it was.
class 数据库事务 {
public:
    explicit 数据库事务(数据库连接& connection);
    ~数据库事务();
    数据库事务(const 数据库事务&) = delete;
    数据库事务& operator=(const 数据库事务&) = delete;

    // Whether the transaction could be begun, and why not.
    const platform::Result<>& begun() const { return begun_; }
    // A commit that fails leaves the transaction to the destructor, which rolls it back.
    [[nodiscard]] platform::Result<> commit();

private:
    数据库连接& connection_;
    bool active_ = false;
    platform::Result<> begun_;
};

// Makes `changes` in one transaction on `connection`: they are committed together or, when the transaction
// cannot be begun, a change fails or the commit does, none of them is kept. The result is the first failure.
[[nodiscard]] platform::Result<> inOneTransaction(数据库连接& connection,
                                                  const std::function<platform::Result<>()>& changes);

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

    // Whether the transaction could be begun, and why not.
    const platform::Result<>& begun() const { return begun_; }
    // Whether the reads run inside it now: from a begin that succeeded until end().
    bool isActive() const { return active_; }
    // Ends the transaction and lets the lock go, so that other programs (and the save) can write again.
    // Nothing was written in it, so there is nothing that ending it could lose.
    void end();

private:
    数据库连接& connection_;
    bool active_ = false;
    bool owned_ = false; // begun here, so ended here
    platform::Result<> begun_;
};
