/*
 * Lends out prepared SQLite statements and keeps them for reuse, with helpers that bind values and
 * read columns. prepare() looks for an idle entry with the same UTF-8 text, compiles one when
 * there is none, and returns a Statement that shares the entry's in-use flag. Releasing that
 * Statement lowers the flag, which frees the entry for the next caller or for removal. The flag
 * lives in the entry, so a Statement must be gone before its cache is.
 */
#include "platform/database/StatementCache.h"

#include "platform/database/DatabaseConnection.h"
#include "platform/database/DatabaseReasons.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {
// Enough for every statement one window runs again and again; the least recently used goes first.
constexpr std::size_t kCapacity = 64;
} // namespace

StatementCache::Statement::~Statement() {
    release();
}

StatementCache::Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), inUse_(std::exchange(other.inUse_, nullptr)) {}

StatementCache::Statement& StatementCache::Statement::operator=(Statement&& other) noexcept {
    // On a self-move, release() would null the very pointers about to be taken.
    if (this != &other) {
        release();
        statement_ = std::exchange(other.statement_, nullptr);
        inUse_ = std::exchange(other.inUse_, nullptr);
    }
    return *this;
}

void StatementCache::Statement::release() {
    if (!statement_)
        return;
    // The result of the last step was already seen by whoever stepped it; reset only ends the statement.
    sqlite3_reset(statement_);
    // A reset keeps the bindings; without this, a parameter the next user leaves unbound would
    // hold the last user's value instead of NULL.
    sqlite3_clear_bindings(statement_);
    *inUse_ = false;
    statement_ = nullptr;
    inUse_ = nullptr;
}

StatementCache::~StatementCache() {
    clear();
}

void StatementCache::clear() {
    // An entry in use stays, since its holder still has the statement; once idle it goes in a
    // later clear() or by eviction.
    std::erase_if(entries_, [](Entry& entry) {
        if (*entry.inUse)
            return false;
        sqlite3_finalize(entry.statement);
        return true;
    });
}

sqlite3* StatementCache::database() const {
    return connection_ && connection_->isOpen() ? connection_->handle() : nullptr;
}

platform::Failure StatementCache::lastFailure() const {
    return platform::failureOf(database());
}

platform::Result<StatementCache::Statement> StatementCache::prepare(const QString& text) {
    using platform::FailureCode;
    sqlite3* db = database();
    if (!db) {
        clear();
        return FailureCode::NotOpen;
    }
    const QByteArray sql = text.toUtf8();
    if (db != db_) {
        clear();
        db_ = db;
    }
    ++clock_;
    for (Entry& entry : entries_) {
        // Two callers stepping one statement would disturb each other's rows, so a busy entry is
        // passed over and the same text can have two entries. The handle is compared because an
        // entry in use survives a change of connection.
        if (entry.sql == sql && !*entry.inUse && sqlite3_db_handle(entry.statement) == db) {
            entry.lastUse = clock_;
            *entry.inUse = true;
            return Statement(entry.statement, entry.inUse.get());
        }
    }

    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           &tail) != SQLITE_OK)
        return platform::failureOf(db);
    // SQLite reports success without a statement when the text is blank or only a comment.
    if (!statement)
        return FailureCode::EmptyStatement;
    // One statement at a time: anything after it is refused rather than silently left unrun.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        return FailureCode::SeveralStatements;
    }

    if (entries_.size() >= kCapacity) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!*it->inUse && (oldest == entries_.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        // With all 64 entries in use nothing is evicted, and the list grows to 65.
        if (oldest != entries_.end()) {
            sqlite3_finalize(oldest->statement);
            entries_.erase(oldest);
        }
    }
    Entry entry;
    entry.sql = sql;
    entry.statement = statement;
    entry.lastUse = clock_;
    *entry.inUse = true;
    bool* inUse = entry.inUse.get();
    entries_.push_back(std::move(entry));
    return Statement(statement, inUse);
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return {};
    default: {
        // Blobs land here too. The text is fetched before its length because fetching may convert
        // the value, and the byte count must be that of the converted UTF-8.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    if (value.typeId() == QMetaType::Double)
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    // The bytes die with this call, so SQLITE_TRANSIENT makes SQLite take its own copy.
    const QByteArray utf8 = value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

platform::Result<> bindInOrder(sqlite3_stmt* statement, const QStringList& texts,
                               const std::vector<qlonglong>& numbers) {
    int index = 1;
    bool ok = true;
    // Parameters count from 1: two texts and one number take 1, 2 and 3. After a refused bind the
    // rest are skipped, so the error read below is still that bind's.
    for (const QString& text : texts)
        ok = ok && bindValue(statement, index++, QVariant(text));
    for (qlonglong number : numbers)
        ok = ok && sqlite3_bind_int64(statement, index++, number) == SQLITE_OK;
    if (!ok)
        return platform::Failure{platform::FailureCode::CannotBind,
                                 platform::failureOf(sqlite3_db_handle(statement)).detail};
    return {};
}
