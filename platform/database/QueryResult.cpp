/*
 * Turns a SELECT that has just been stepped once into rows that can be asked for by position.
 * Construction reads where the columns come from and settles whether rows are held as table keys
 * or as copied values; every later question follows that choice. The const methods share `known_`
 * and fill it as they go: a cheap answer first, such as a count or one key found by offset, and
 * the full list from complete() once that no longer does. Writes and stores are reported back
 * through written() and joinStored(), so the positions already handed out keep their rows.
 * knowBeforeStore() has to succeed before the insert that joinStored() reports, because
 * joinStored() builds on the count it leaves behind.
 */
#include "platform/database/QueryResult.h"

#include "platform/database/SqlText.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

using platform::FailureCode;
using platform::Result;

QueryResult::QueryResult(StatementCache& statements, sqlite3_stmt* statement, const QString& sql,
                         const QStringList& parameters, bool empty)
    : statements_(statements), statement_(withoutClosingSemicolon(sql)), parameters_(parameters) {
    // The columns come first: the SQL built below needs the names that describeColumns() collects,
    // and the statement is only needed here.
    const bool keyed = describeColumns(statement);
    // Preparing the count is itself the test: SQLite compiles it only if the statement can stand
    // as a subquery. No filter is set yet, so nothing but the statement can make it fail.
    wrappable_ = statements_.prepare(wrapped(QStringLiteral("count(*)"))).ok();
    holding_ = keyed && wrappable_ ? Holding::Keys : Holding::Values;
    if (holding_ == Holding::Keys) {
        QStringList names;
        // The table is read directly here, so its own column names are used; an alias given in the
        // statement would be unknown to it.
        for (const QString& origin : origins_)
            names << quotedName(origin);
        // The key comes first in both reads, so result column 0 is the key and field c stands in
        // column c + 1, as readRows() expects.
        readRowSql_ = QStringLiteral("select %1, %2 from %3 where %1 = ?")
                          .arg(quotedName(keyName_), names.join(QStringLiteral(", ")), quotedName(table_));
        // The number of marks is fixed, so a single SQL text serves every group of rows, however
        // few keys there are to bind.
        QStringList marks;
        for (int i = 0; i < kRowsPerRead; ++i)
            marks << QStringLiteral("?");
        readRowsSql_ = QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
                           .arg(quotedName(keyName_), names.join(QStringLiteral(", ")), quotedName(table_),
                                marks.join(QStringLiteral(", ")));
    }
    // The first step found no row, so an empty list is already the complete one and no further
    // query is needed.
    if (empty) {
        known_.count = 0;
        known_.complete = true;
    }
}

// Fills `fields_`, `origins_` and `table_` in one pass, then looks for the key in a second, since
// the table is settled only after the last column. Both name lists get one entry per column, so a
// field position is valid in either.
bool QueryResult::describeColumns(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        fields_.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));
        const char* origin = sqlite3_column_origin_name(statement, c);
        // A column computed by an expression has no origin; its empty entry keeps the positions
        // aligned.
        origins_.push_back(origin ? QString::fromUtf8(origin) : QString());
        const char* table = sqlite3_column_table_name(statement, c);
        const QString tableName = table ? QString::fromUtf8(table) : QString();
        // The first column proposes the table and any column that disagrees clears it for good.
        // With columns a.id, a.name, b.name it is "a" after two columns and empty after the third;
        // an expression such as count(*) has no table and clears it too.
        if (c == 0)
            table_ = tableName;
        else if (tableName != table_)
            table_.clear();
    }
    // The table's integer key identifies a result row when fields are read from or written to the table.
    if (table_.isEmpty())
        return false;
    bool everyFieldFromTable = true;
    for (int c = 0; c < columns; ++c) {
        const char* declaredType = nullptr;
        int primaryKey = 0;
        if (origins_[static_cast<std::size_t>(c)].isEmpty()) {
            everyFieldFromTable = false;
            continue;
        }
        if (sqlite3_table_column_metadata(statements_.database(), nullptr, table_.toUtf8().constData(),
                                          origins_[static_cast<std::size_t>(c)].toUtf8().constData(), &declaredType,
                                          nullptr, nullptr, &primaryKey, nullptr) != SQLITE_OK)
            continue;
        // Only a primary key declared exactly as "integer" qualifies, because SQLite makes that
        // column the rowid. The number sqlite3_last_insert_rowid() gives after an insert is then
        // this key.
        if (primaryKey && declaredType &&
            QString::fromUtf8(declaredType).compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0) {
            keyField_ = c;
            keyName_ = origins_[static_cast<std::size_t>(c)];
        }
    }
    return everyFieldFromTable && keyField_ >= 0;
}

// When two fields share a name the first one wins.
int QueryResult::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Replaces an earlier filter instead of narrowing it; empty terms lift it. Records stored since
// the result was opened lose their place at the end and reappear only where the statement selects
// them.
void QueryResult::filter(std::vector<std::pair<int, qlonglong>> terms) {
    known_ = Known{};
    readRows_.clear();
    filter_ = std::move(terms);
}

void QueryResult::passNothing() {
    // This resets `known_`, so it has to come before the empty result is set.
    filter({});
    known_.count = 0;
    known_.complete = true;
}

// The filter uses the names in `fields_`, since the outer query sees only the names the subquery
// gives out. With the term (0, 5) and field 0 named id, a count becomes: select count(*) from
// (statement) where id = ?.
QString QueryResult::wrapped(const QString& what, const QString& after) const {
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

Result<StatementCache::Statement> QueryResult::prepareBound(const QString& sql,
                                                            const std::vector<qlonglong>& extra) const {
    Result<StatementCache::Statement> statement = statements_.prepare(sql);
    if (!statement)
        return statement;
    // The order follows the marks in the SQL text: the statement's own stand inside the
    // parentheses, the filter's after them, and an offset last. With one text parameter, the
    // filter number 5 and the offset 3, the marks take the text, 5 and 3.
    std::vector<qlonglong> numbers;
    numbers.reserve(filter_.size() + extra.size());
    for (const auto& term : filter_)
        numbers.push_back(term.second);
    numbers.insert(numbers.end(), extra.begin(), extra.end());
    if (Result<> bound = bindInOrder(statement->get(), parameters_, numbers); !bound)
        return bound.failure();
    return statement;
}

// The cheapest source answers first: the finished list, then the remembered count, then SQLite's
// count.
Result<int> QueryResult::count() const {
    if (known_.complete)
        return static_cast<int>(holding_ == Holding::Keys ? known_.keys.size() : known_.values.size());
    if (known_.count)
        return *known_.count;
    // Once a row was written or stored, SQLite's count of the statement may no longer be the result's.
    if (!wrappable_ || known_.firstWritten || !known_.appended.empty()) {
        if (Result<> completed = complete(); !completed)
            return completed.failure();
        // complete() has set `complete`, so this second call returns at the first test.
        return count();
    }
    Result<StatementCache::Statement> statement = prepareBound(wrapped(QStringLiteral("count(*)")));
    if (!statement)
        return statement.failure();
    // A count yields exactly one row, even for zero rows, so anything else is a failure.
    if (sqlite3_step(statement->get()) != SQLITE_ROW)
        return databaseFailure();
    known_.count = sqlite3_column_int(statement->get(), 0);
    return *known_.count;
}

// Lists every row and then replaces the partial knowledge. Nothing in `known_` changes until
// SQLite has reported the end, so a failed read leaves the earlier answers in place and can be
// tried again.
Result<> QueryResult::complete() const {
    if (known_.complete)
        return {};
    if (holding_ == Holding::Values) {
        // A statement that is no subquery has no filter either: it runs as it is.
        Result<StatementCache::Statement> statement =
            prepareBound(wrappable_ ? wrapped(QStringLiteral("*")) : statement_);
        if (!statement)
            return statement.failure();
        std::vector<std::vector<QVariant>> values;
        const int columns = fieldCount();
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement->get())) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(columnValue(statement->get(), c));
            values.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            return databaseFailure();
        known_.values = std::move(values);
        known_.complete = true;
        known_.count = static_cast<int>(known_.values.size());
        return {};
    }

    Result<StatementCache::Statement> statement =
        prepareBound(wrapped(quotedName(fields_[static_cast<std::size_t>(keyField_)])));
    if (!statement)
        return statement.failure();
    std::vector<qlonglong> live;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement->get())) == SQLITE_ROW)
        live.push_back(sqlite3_column_int64(statement->get(), 0));
    if (rc != SQLITE_DONE)
        return databaseFailure();

    // The rows this record set wrote or stored may have left the statement's rows, moved in its order or
    // joined them: they go back where the result had them, and the rest keep SQLite's order.
    std::unordered_set<qlonglong> placed(known_.appended.begin(), known_.appended.end());
    if (known_.first && known_.firstWritten)
        placed.insert(known_.first->second);
    std::vector<qlonglong> keys;
    keys.reserve(live.size() + known_.appended.size() + 1);
    for (qlonglong key : live) {
        if (!placed.contains(key))
            keys.push_back(key);
    }
    if (known_.first && known_.firstWritten) {
        // The list may have become shorter than the remembered position; the limit keeps the
        // insertion inside it.
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(known_.first->first), keys.size());
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), known_.first->second);
    }
    keys.insert(keys.end(), known_.appended.begin(), known_.appended.end());

    known_.keys = std::move(keys);
    known_.complete = true;
    known_.count = static_cast<int>(known_.keys.size());
    // The full list now holds these rows in their places, so the partial notes would only be a
    // second account of them.
    known_.first.reset();
    known_.firstWritten = false;
    known_.appended.clear();
    return {};
}

bool QueryResult::hasRow(int position) const {
    if (holding_ == Holding::Keys) {
        const Result<std::optional<qlonglong>> key = keyAt(position);
        return key && key->has_value();
    }
    const Result<const std::vector<QVariant>*> row = valuesAt(position);
    return row && *row != nullptr;
}

// Goes from what is known to what must be asked: the full list, the count, the one remembered row,
// the stored records, and then SQLite. An empty optional means that no row stands there, while a
// failure means that this could not be found out.
Result<std::optional<qlonglong>> QueryResult::keyAt(int position) const {
    if (position < 0)
        return std::optional<qlonglong>();
    if (known_.complete) {
        if (static_cast<std::size_t>(position) >= known_.keys.size())
            return std::optional<qlonglong>();
        return std::optional(known_.keys[static_cast<std::size_t>(position)]);
    }
    if (known_.count && position >= *known_.count)
        return std::optional<qlonglong>();
    if (known_.first && known_.first->first == position)
        return std::optional(known_.first->second);
    if (!known_.appended.empty()) {
        // The stored records take the last positions. With a count of 12 and two of them, `stored`
        // is 10, and positions 10 and 11 are theirs. The count is set by then, because
        // knowBeforeStore() ran before the first of them joined.
        const int stored = *known_.count - static_cast<int>(known_.appended.size());
        if (position >= stored)
            return std::optional(known_.appended[static_cast<std::size_t>(position - stored)]);
    }
    // One row is known and another is wanted, so the caller is probably walking the rows. Listing
    // all keys once spares a skip from the start for each position.
    if (known_.first || !known_.appended.empty()) {
        if (Result<> completed = complete(); !completed)
            return completed.failure();
        return keyAt(position);
    }
    // The first row asked for by position: SQLite skips to it, which costs less than listing every key.
    Result<StatementCache::Statement> statement = prepareBound(
        wrapped(quotedName(fields_[static_cast<std::size_t>(keyField_)]), QStringLiteral(" limit 1 offset ?")),
        {position});
    if (!statement)
        return statement.failure();
    const int rc = sqlite3_step(statement->get());
    if (rc == SQLITE_DONE)
        return std::optional<qlonglong>();
    if (rc != SQLITE_ROW)
        return databaseFailure();
    const qlonglong key = sqlite3_column_int64(statement->get(), 0);
    // Kept with its position, so that complete() can put the row back there if it is written
    // before the list is made.
    known_.first = std::pair{position, key};
    return std::optional(key);
}

// A null pointer stands for no row. The pointer leads into `known_.values`, so it is good only
// until the filter changes or a stored record joins.
Result<const std::vector<QVariant>*> QueryResult::valuesAt(int position) const {
    if (position < 0)
        return static_cast<const std::vector<QVariant>*>(nullptr);
    if (Result<> completed = complete(); !completed)
        return completed.failure();
    if (static_cast<std::size_t>(position) >= known_.values.size())
        return static_cast<const std::vector<QVariant>*>(nullptr);
    return &known_.values[static_cast<std::size_t>(position)];
}

// `field` is used as an index without a check, so the caller must pass a position below
// fieldCount().
Result<QVariant> QueryResult::value(int position, int field) const {
    if (holding_ == Holding::Values) {
        const Result<const std::vector<QVariant>*> row = valuesAt(position);
        if (!row)
            return row.failure();
        if (!*row)
            return FailureCode::NoCurrentRecord;
        return (**row)[static_cast<std::size_t>(field)];
    }
    const Result<std::optional<qlonglong>> key = keyAt(position);
    if (!key)
        return key.failure();
    if (!*key)
        return FailureCode::NoCurrentRecord;
    auto row = readRows_.find(**key);
    if (row == readRows_.end()) {
        if (Result<> read = readRows(position, **key); !read)
            return read.failure();
        // Looked up again because readRows() may have emptied and refilled the map. If the key is
        // still missing, the table no longer has that row.
        row = readRows_.find(**key);
        if (row == readRows_.end())
            return FailureCode::RecordGone;
    }
    return row->second[static_cast<std::size_t>(field)];
}

Result<> QueryResult::readRows(int position, qlonglong key) const {
    // Every statement is a read of its own, with the file's lock taken and let go: rows read one at a time
    // would cost that for each. Once every key is known, the rows from this one on are read together.
    std::vector<qlonglong> keys{key};
    if (known_.complete) {
        keys.clear();
        // With 100 keys known, position 10 reads the rows 10 to 73; position 90 reads the ten that
        // are left, and the other 54 marks are bound to NULL.
        for (std::size_t p = static_cast<std::size_t>(position);
             p < known_.keys.size() && keys.size() < static_cast<std::size_t>(kRowsPerRead); ++p)
            keys.push_back(known_.keys[p]);
    }
    Result<StatementCache::Statement> statement = statements_.prepare(keys.size() == 1 ? readRowSql_ : readRowsSql_);
    if (!statement)
        return statement.failure();
    const int marks = keys.size() == 1 ? 1 : kRowsPerRead;
    for (int i = 0; i < marks; ++i) {
        // Marks beyond the keys stay NULL, which no key equals.
        const int rc = static_cast<std::size_t>(i) < keys.size()
                           ? sqlite3_bind_int64(statement->get(), i + 1, keys[static_cast<std::size_t>(i)])
                           : sqlite3_bind_null(statement->get(), i + 1);
        if (rc != SQLITE_OK)
            return databaseFailure();
    }
    // What was read before goes once it would take much room: the rows are read again when needed.
    if (readRows_.size() > static_cast<std::size_t>(4 * kRowsPerRead))
        readRows_.clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement->get())) == SQLITE_ROW) {
        std::vector<QVariant> values;
        values.reserve(fields_.size());
        for (int c = 0; c < fieldCount(); ++c)
            values.push_back(columnValue(statement->get(), c + 1));
        // Stored under the key because `in` returns rows in an order of SQLite's choosing, not
        // that of the marks.
        readRows_[sqlite3_column_int64(statement->get(), 0)] = std::move(values);
    }
    if (rc != SQLITE_DONE)
        return databaseFailure();
    return {};
}

// Dropping the cached fields makes the next read fetch them from the table. The mark is needed
// only while the list is incomplete: a finished list already fixes the row's place.
void QueryResult::written(qlonglong key) {
    readRows_.erase(key);
    if (!known_.complete && known_.first && known_.first->second == key)
        known_.firstWritten = true;
}

// For rows held by key the count is enough, since the new record's position follows from it.
// Copied values must all be read now: a later run of the statement might already include the new
// record.
Result<> QueryResult::knowBeforeStore() const {
    if (holding_ == Holding::Values)
        return complete();
    const Result<int> rows = count();
    if (!rows)
        return rows.failure();
    return {};
}

// Needs the count that knowBeforeStore() leaves set. With ten rows known, the count becomes 11 and
// position 10 is returned.
int QueryResult::joinStored(qlonglong key, std::vector<QVariant> values) {
    if (holding_ == Holding::Values)
        known_.values.push_back(std::move(values));
    else if (known_.complete)
        known_.keys.push_back(key);
    else
        known_.appended.push_back(key);
    known_.count = *known_.count + 1;
    return *known_.count - 1;
}
