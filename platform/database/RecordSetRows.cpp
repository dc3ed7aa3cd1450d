// How the record set finds its rows: SQLite counts them, skips to a position, lists their keys when a
// walk needs them all, and reads their fields by key, many rows at a time.
#include "RecordSet.h"

#include "DatabaseConnection.h"
#include "DatabaseReasons.h"
#include "SqlText.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

QString 记录集::wrapped(const QString& what, const QString& after) const {
    // The newlines keep a comment at the statement's end from swallowing the closing parenthesis.
    QString sql = QStringLiteral("select ") + what + QStringLiteral(" from (\n") + statement_ + QStringLiteral("\n)");
    for (std::size_t i = 0; i < filter_.size(); ++i) {
        sql += i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ");
        // A bound number compares as the number written in the filter would: with a text field's affinity
        // it matches exactly the number's decimal digits.
        sql += quotedName(fields_[static_cast<std::size_t>(filter_[i].first)]) + QStringLiteral(" = ?");
    }
    return sql + after;
}

bool 记录集::bindWrapped(sqlite3_stmt* statement, const std::vector<qlonglong>& extra) const {
    int index = 1;
    bool ok = true;
    for (const QString& parameter : parameters_)
        ok = ok && bindValue(statement, index++, QVariant(parameter));
    for (const auto& term : filter_)
        ok = ok && sqlite3_bind_int64(statement, index++, term.second) == SQLITE_OK;
    for (qlonglong value : extra)
        ok = ok && sqlite3_bind_int64(statement, index++, value) == SQLITE_OK;
    return ok || fail(platform::FailureCode::CannotBind, platform::failureOf(database()).detail);
}

std::optional<int> 记录集::countRows() const {
    if (!open_ || holding_ == Holding::NoRows)
        return 0;
    if (rows_.complete)
        return static_cast<int>(holding_ == Holding::Keys ? rows_.keys.size() : rows_.values.size());
    if (rows_.count)
        return rows_.count;
    // Once a row was written or stored, SQLite's count of the statement may no longer be the result's.
    if (!wrappable_ || rows_.firstWritten || !rows_.appended.empty()) {
        if (!completeRows())
            return std::nullopt;
        return countRows();
    }
    StatementCache::Statement statement = prepare(wrapped(QStringLiteral("count(*)")));
    if (!statement || !bindWrapped(statement.get()))
        return std::nullopt;
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        failInDatabase();
        return std::nullopt;
    }
    rows_.count = sqlite3_column_int(statement.get(), 0);
    return rows_.count;
}

bool 记录集::completeRows() const {
    if (rows_.complete)
        return true;
    if (holding_ == Holding::Values) {
        StatementCache::Statement statement = prepare(wrappable_ ? wrapped(QStringLiteral("*")) : statement_);
        if (!statement || !bindWrapped(statement.get()))
            return false;
        std::vector<std::vector<QVariant>> values;
        const int columns = fieldCount();
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(columnValue(statement.get(), c));
            values.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            return failInDatabase();
        rows_.values = std::move(values);
        rows_.complete = true;
        rows_.count = static_cast<int>(rows_.values.size());
        return true;
    }

    StatementCache::Statement statement = prepare(wrapped(quotedName(fields_[static_cast<std::size_t>(keyField_)])));
    if (!statement || !bindWrapped(statement.get()))
        return false;
    std::vector<qlonglong> live;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        live.push_back(sqlite3_column_int64(statement.get(), 0));
    if (rc != SQLITE_DONE)
        return failInDatabase();

    // The rows this record set wrote or stored may have left the statement's rows, moved in its order or
    // joined them: they go back where the result had them, and the rest keep SQLite's order.
    std::unordered_set<qlonglong> placed(rows_.appended.begin(), rows_.appended.end());
    if (rows_.first && rows_.firstWritten)
        placed.insert(rows_.first->second);
    std::vector<qlonglong> keys;
    keys.reserve(live.size() + rows_.appended.size() + 1);
    for (qlonglong key : live) {
        if (!placed.contains(key))
            keys.push_back(key);
    }
    if (rows_.first && rows_.firstWritten) {
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(rows_.first->first), keys.size());
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), rows_.first->second);
    }
    keys.insert(keys.end(), rows_.appended.begin(), rows_.appended.end());

    rows_.keys = std::move(keys);
    rows_.complete = true;
    rows_.count = static_cast<int>(rows_.keys.size());
    rows_.first.reset();
    rows_.firstWritten = false;
    rows_.appended.clear();
    return true;
}

std::optional<qlonglong> 记录集::keyAt(int position) const {
    if (position < 0)
        return std::nullopt;
    if (rows_.complete) {
        if (static_cast<std::size_t>(position) >= rows_.keys.size())
            return std::nullopt;
        return rows_.keys[static_cast<std::size_t>(position)];
    }
    if (rows_.count && position >= *rows_.count)
        return std::nullopt;
    if (rows_.first && rows_.first->first == position)
        return rows_.first->second;
    if (!rows_.appended.empty()) {
        const int stored = *rows_.count - static_cast<int>(rows_.appended.size());
        if (position >= stored)
            return rows_.appended[static_cast<std::size_t>(position - stored)];
    }
    if (rows_.first || !rows_.appended.empty()) {
        if (!completeRows())
            return std::nullopt;
        return keyAt(position);
    }
    // The first row asked for by position: SQLite skips to it, which costs less than listing every key.
    StatementCache::Statement statement =
        prepare(wrapped(quotedName(fields_[static_cast<std::size_t>(keyField_)]), QStringLiteral(" limit 1 offset ?")));
    if (!statement || !bindWrapped(statement.get(), {position}))
        return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW) {
        failInDatabase();
        return std::nullopt;
    }
    const qlonglong key = sqlite3_column_int64(statement.get(), 0);
    rows_.first = std::pair{position, key};
    return key;
}

const std::vector<QVariant>* 记录集::valuesAt(int position) const {
    if (position < 0 || !completeRows() || static_cast<std::size_t>(position) >= rows_.values.size())
        return nullptr;
    return &rows_.values[static_cast<std::size_t>(position)];
}

bool 记录集::currentValue(int fieldPosition, QVariant& value) const {
    if (fieldPosition < 0 || fieldPosition >= fieldCount())
        return fail(platform::FailureCode::NoSuchField, QString::number(fieldPosition));
    if (appending_) {
        const auto it = pending_.find(fieldPosition);
        value = it == pending_.end() ? QVariant() : it->second;
        return true;
    }
    if (!open_ || holding_ == Holding::NoRows)
        return fail(platform::FailureCode::NoCurrentRecord);
    if (holding_ == Holding::Values) {
        // Only a failure to read the rows sets lastError_; none means there is no row at the position.
        lastError_ = {};
        const std::vector<QVariant>* row = valuesAt(position_);
        if (!row)
            return lastError_.failed() ? false : fail(platform::FailureCode::NoCurrentRecord);
        value = (*row)[static_cast<std::size_t>(fieldPosition)];
        return true;
    }
    const std::optional<qlonglong> key = currentKey();
    if (!key)
        return false;
    auto row = readRows_.find(*key);
    if (row == readRows_.end()) {
        if (!readRows(*key))
            return false;
        row = readRows_.find(*key);
        if (row == readRows_.end())
            return fail(platform::FailureCode::RecordGone);
    }
    value = row->second[static_cast<std::size_t>(fieldPosition)];
    return true;
}

bool 记录集::readRows(qlonglong key) const {
    // Every statement is a read of its own, with the file's lock taken and let go: rows read one at a time
    // would cost that for each. Once every key is known, the rows from the current one on are read together.
    std::vector<qlonglong> keys{key};
    if (rows_.complete) {
        keys.clear();
        for (std::size_t p = static_cast<std::size_t>(position_);
             p < rows_.keys.size() && keys.size() < static_cast<std::size_t>(kRowsPerRead); ++p)
            keys.push_back(rows_.keys[p]);
    }
    StatementCache::Statement statement = prepare(keys.size() == 1 ? readRowSql_ : readRowsSql_);
    if (!statement)
        return false;
    const int marks = keys.size() == 1 ? 1 : kRowsPerRead;
    for (int i = 0; i < marks; ++i) {
        // Marks beyond the keys stay NULL, which no key equals.
        const int rc = static_cast<std::size_t>(i) < keys.size()
                           ? sqlite3_bind_int64(statement.get(), i + 1, keys[static_cast<std::size_t>(i)])
                           : sqlite3_bind_null(statement.get(), i + 1);
        if (rc != SQLITE_OK)
            return failInDatabase();
    }
    // What was read before goes once it would take much room: the rows are read again when needed.
    if (readRows_.size() > static_cast<std::size_t>(4 * kRowsPerRead))
        readRows_.clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::vector<QVariant> values;
        values.reserve(fields_.size());
        for (int c = 0; c < fieldCount(); ++c)
            values.push_back(columnValue(statement.get(), c + 1));
        readRows_[sqlite3_column_int64(statement.get(), 0)] = std::move(values);
    }
    return rc == SQLITE_DONE || failInDatabase();
}
