#pragma once

#include "failure/Failure.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Prepared statements of one connection, kept by their text, so that a statement run again (a count, a
// read by key, the INSERT of a save, once per row) is not compiled again.
//
// A statement is handed out as a Statement, which resets it when it goes: no statement is ever left
// pending between calls. In the rollback journal a pending read keeps its connection's shared lock, and
// no other connection could commit while it lasts.
class StatementCache {
public:
    class Statement {
    public:
        Statement() = default;
        ~Statement();
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        explicit operator bool() const { return statement_ != nullptr; }
        sqlite3_stmt* get() const { return statement_; }

    private:
        friend class StatementCache;
        Statement(sqlite3_stmt* statement, bool* inUse) : statement_(statement), inUse_(inUse) {}
        void release();

        sqlite3_stmt* statement_ = nullptr;
        bool* inUse_ = nullptr;
    };

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement `sql` (exactly one) prepared on `db`; an empty Statement and `failure` when it does not
    // compile. Statements of another connection than the last one asked for are finalized first.
    Statement prepare(sqlite3* db, const QByteArray& sql, platform::Failure& failure);

    // Finalizes every statement not in use; a connection closed meanwhile is then freed.
    void clear();

private:
    struct Entry {
        QByteArray sql;
        sqlite3_stmt* statement = nullptr;
        unsigned long long lastUse = 0;
        // Heap-held so that a Statement's pointer to it survives the vector growing.
        std::unique_ptr<bool> inUse = std::make_unique<bool>(false);
    };

    sqlite3* db_ = nullptr;
    std::vector<Entry> entries_;
    unsigned long long clock_ = 0;
};

// Values between Qt and SQLite: integers, floating values, texts and NULL (an invalid QVariant).
QVariant columnValue(sqlite3_stmt* statement, int column);
[[nodiscard]] bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value);
