#pragma once

#include "platform/failure/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class 数据库连接;
struct sqlite3;
struct sqlite3_stmt;

// Prepared statements on the connection a record set is bound to, kept by their text, so that a statement
// run again (a count, a read by key, the INSERT of a save, once per row) is not compiled again.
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

    // The connection that the statements are prepared on from now on.
    void bind(数据库连接& connection) { connection_ = &connection; }
    // Its handle; null when none is bound or it is not open.
    sqlite3* database() const;
    // Its last failure, as SQLite reports it.
    platform::Failure lastFailure() const;

    // The statement `sql` (exactly one) prepared on the bound connection, or why it cannot be. Statements of
    // another connection than the last one asked for are finalized first.
    platform::Result<Statement> prepare(const QString& sql);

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

    数据库连接* connection_ = nullptr;
    sqlite3* db_ = nullptr; // the connection's handle the entries were prepared on
    std::vector<Entry> entries_;
    unsigned long long clock_ = 0;
};

// Values between Qt and SQLite: integers, floating values, texts and NULL (an invalid QVariant).
QVariant columnValue(sqlite3_stmt* statement, int column);
[[nodiscard]] bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value);
// Binds `texts`, then `numbers`, to the statement's parameters in that order; CannotBind, with what SQLite
// said, when one is refused.
platform::Result<> bindInOrder(sqlite3_stmt* statement, const QStringList& texts,
                               const std::vector<qlonglong>& numbers = {});
