#include "RecordSet.h"

#include "DatabaseConnection.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace {

QString quoted(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString errorOf(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the connection is not open");
}

// The statement as a subquery takes it: blanks and a closing semicolon cut off.
QString withoutClosingSemicolon(const QString& sql) {
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}

} // namespace

bool 记录集::fail(const QString& message) const {
    lastError_ = message;
    return false;
}

sqlite3* 记录集::database() const {
    return connection_ && connection_->isOpen() ? connection_->handle() : nullptr;
}

StatementCache::Statement 记录集::prepare(const QString& sql) const {
    QString error;
    StatementCache::Statement statement = statements_.prepare(database(), sql.toUtf8(), error);
    if (!statement)
        lastError_ = error;
    return statement;
}

QString 记录集::wrapped(const QString& what, const QString& after) const {
    // The newlines keep a comment at the statement's end from swallowing the closing parenthesis.
    QString sql = QStringLiteral("select ") + what + QStringLiteral(" from (\n") + statement_ + QStringLiteral("\n)");
    for (std::size_t i = 0; i < filter_.size(); ++i) {
        sql += i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ");
        // A bound number compares as the number written in the filter would: with a text field's affinity
        // it matches exactly the number's decimal digits.
        sql += quoted(fields_[static_cast<std::size_t>(filter_[i].first)]) + QStringLiteral(" = ?");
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
    return ok || fail(QStringLiteral("cannot bind the parameters: ") + errorOf(database()));
}

bool 记录集::runToEnd(sqlite3_stmt* statement) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE || fail(errorOf(database()));
}

void 记录集::close() {
    open_ = false;
    holding_ = Holding::NoRows;
    statement_.clear();
    parameters_.clear();
    wrappable_ = false;
    table_.clear();
    keyField_ = -1;
    keyName_.clear();
    fields_.clear();
    origins_.clear();
    filter_.clear();
    rows_ = Rows{};
    readRowSql_.clear();
    readRowsSql_.clear();
    readRows_.clear();
    position_ = -1;
    appending_ = false;
    pending_.clear();
}

bool 记录集::describeColumns(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        fields_.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));
        const char* origin = sqlite3_column_origin_name(statement, c);
        origins_.push_back(origin ? QString::fromUtf8(origin) : QString());
        const char* table = sqlite3_column_table_name(statement, c);
        const QString tableName = table ? QString::fromUtf8(table) : QString();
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
        if (sqlite3_table_column_metadata(database(), nullptr, table_.toUtf8().constData(),
                                          origins_[static_cast<std::size_t>(c)].toUtf8().constData(), &declaredType,
                                          nullptr, nullptr, &primaryKey, nullptr) != SQLITE_OK)
            continue;
        if (primaryKey && declaredType &&
            QString::fromUtf8(declaredType).compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0) {
            keyField_ = c;
            keyName_ = origins_[static_cast<std::size_t>(c)];
        }
    }
    return everyFieldFromTable && keyField_ >= 0;
}

bool 记录集::open(const QString& sql, const QStringList& parameters) {
    close();
    lastError_.clear();
    if (!database())
        return fail(QStringLiteral("the connection is not open"));

    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    if (sqlite3_bind_parameter_count(statement.get()) != parameters.size())
        return fail(QStringLiteral("wrong number of parameters"));
    parameters_ = parameters;
    if (!bindWrapped(statement.get())) {
        close();
        return false;
    }

    if (sqlite3_column_count(statement.get()) == 0) {
        // A DELETE, INSERT or UPDATE: it runs now, and the record set holds no rows.
        if (!runToEnd(statement.get())) {
            close();
            return false;
        }
        open_ = true;
        return true;
    }

    const bool keyed = describeColumns(statement.get());
    // The first step runs the statement for real, so a locked or damaged file fails the open; an empty
    // result is then known to be empty.
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QString error = errorOf(database());
        close();
        return fail(error);
    }
    statement_ = withoutClosingSemicolon(sql);
    wrappable_ = static_cast<bool>(prepare(wrapped(QStringLiteral("count(*)"))));
    lastError_.clear();
    holding_ = keyed && wrappable_ ? Holding::Keys : Holding::Values;
    if (holding_ == Holding::Keys) {
        QStringList names;
        for (const QString& origin : origins_)
            names << quoted(origin);
        readRowSql_ = QStringLiteral("select %1, %2 from %3 where %1 = ?")
                          .arg(quoted(keyName_), names.join(QStringLiteral(", ")), quoted(table_));
        QStringList marks;
        for (int i = 0; i < kRowsPerRead; ++i)
            marks << QStringLiteral("?");
        readRowsSql_ = QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
                           .arg(quoted(keyName_), names.join(QStringLiteral(", ")), quoted(table_),
                                marks.join(QStringLiteral(", ")));
    }
    if (rc == SQLITE_DONE) {
        rows_.count = 0;
        rows_.complete = true;
    }
    open_ = true;
    position_ = 0;
    return true;
}

bool 记录集::execute(const QString& sql, const QStringList& parameters) {
    close();
    lastError_.clear();
    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    if (sqlite3_column_count(statement.get()) != 0)
        return fail(QStringLiteral("the statement returns rows: open it instead"));
    if (sqlite3_bind_parameter_count(statement.get()) != parameters.size())
        return fail(QStringLiteral("wrong number of parameters"));
    parameters_ = parameters;
    const bool ran = bindWrapped(statement.get()) && runToEnd(statement.get());
    parameters_.clear();
    open_ = ran;
    return ran;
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
        fail(errorOf(database()));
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
            return fail(errorOf(database()));
        rows_.values = std::move(values);
        rows_.complete = true;
        rows_.count = static_cast<int>(rows_.values.size());
        return true;
    }

    StatementCache::Statement statement = prepare(wrapped(quoted(fields_[static_cast<std::size_t>(keyField_)])));
    if (!statement || !bindWrapped(statement.get()))
        return false;
    std::vector<qlonglong> live;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        live.push_back(sqlite3_column_int64(statement.get(), 0));
    if (rc != SQLITE_DONE)
        return fail(errorOf(database()));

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
        prepare(wrapped(quoted(fields_[static_cast<std::size_t>(keyField_)]), QStringLiteral(" limit 1 offset ?")));
    if (!statement || !bindWrapped(statement.get(), {position}))
        return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW) {
        fail(errorOf(database()));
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

bool 记录集::hasCurrentRecord() const {
    if (appending_)
        return true;
    if (!open_)
        return false;
    switch (holding_) {
    case Holding::Keys:
        return keyAt(position_).has_value();
    case Holding::Values:
        return valuesAt(position_) != nullptr;
    case Holding::NoRows:
        break;
    }
    return false;
}

bool 记录集::filter(const QString& condition) {
    static const QRegularExpression conjunction(QStringLiteral("\\s+and\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral("^\\s*([^=\\s]+)\\s*=\\s*(-?[0-9]+)\\s*$"));

    appending_ = false;
    pending_.clear();
    rows_ = Rows{};
    readRows_.clear();
    filter_.clear();
    std::vector<std::pair<int, qlonglong>> terms;
    for (const QString& part : condition.split(conjunction)) {
        const QRegularExpressionMatch match = term.match(part);
        bool ok = false;
        const qlonglong number = match.hasMatch() ? match.captured(2).toLongLong(&ok) : 0;
        const int field = match.hasMatch() ? fieldIndex(match.captured(1)) : -1;
        if (!ok || field < 0 || !wrappable_) {
            // Nothing passes a filter that cannot be applied.
            rows_.count = 0;
            rows_.complete = true;
            position_ = -1;
            return fail(QStringLiteral("unsupported filter: ") + condition);
        }
        terms.emplace_back(field, number);
    }
    filter_ = std::move(terms);
    position_ = 0;
    return true;
}

void 记录集::moveTo(int position) {
    // Moving away from an appended record that was never stored drops it.
    appending_ = false;
    pending_.clear();
    position_ = position >= 0 ? position : -1;
}

void 记录集::moveNext() {
    appending_ = false;
    pending_.clear();
    position_ = hasCurrentRecord() ? position_ + 1 : -1;
}

int 记录集::fieldIndex(const QString& field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool 记录集::currentValue(int fieldPosition, QVariant& value) const {
    if (fieldPosition < 0 || fieldPosition >= fieldCount())
        return false;
    if (appending_) {
        const auto it = pending_.find(fieldPosition);
        value = it == pending_.end() ? QVariant() : it->second;
        return true;
    }
    if (!open_)
        return false;
    if (holding_ == Holding::Values) {
        const std::vector<QVariant>* row = valuesAt(position_);
        if (!row)
            return false;
        value = (*row)[static_cast<std::size_t>(fieldPosition)];
        return true;
    }
    if (holding_ != Holding::Keys)
        return false;
    const std::optional<qlonglong> key = keyAt(position_);
    if (!key)
        return false;
    auto row = readRows_.find(*key);
    if (row == readRows_.end()) {
        if (!readRows(*key))
            return false;
        row = readRows_.find(*key);
        if (row == readRows_.end())
            return fail(QStringLiteral("the record is no longer in the table"));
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
            return fail(errorOf(database()));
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
    return rc == SQLITE_DONE || fail(errorOf(database()));
}

bool 记录集::readText(int fieldPosition, QString& variable) const {
    QVariant value;
    if (!currentValue(fieldPosition, value))
        return false;
    variable = value.isValid() ? value.toString() : QString();
    return true;
}

bool 记录集::readText(const QString& field, QString& variable) const {
    return readText(fieldIndex(field), variable);
}

bool 记录集::readInteger(const QString& field, int& variable) const {
    QVariant value;
    if (!currentValue(fieldIndex(field), value))
        return false;
    variable = value.isValid() ? static_cast<int>(value.toLongLong()) : 0;
    return true;
}

bool 记录集::writeText(const QString& field, const QString& text) {
    return writeValue(field, QVariant(text));
}

bool 记录集::writeInteger(const QString& field, int value) {
    return writeValue(field, QVariant(static_cast<qlonglong>(value)));
}

bool 记录集::writeValue(const QString& field, const QVariant& value) {
    const int position = fieldIndex(field);
    if (position < 0)
        return fail(QStringLiteral("no such field: ") + field);
    if (appending_) {
        pending_[position] = value;
        return true;
    }
    if (!hasCurrentRecord())
        return fail(QStringLiteral("no current record"));
    if (holding_ != Holding::Keys)
        return fail(QStringLiteral("the result cannot be written back to a table"));
    if (position == keyField_)
        return fail(QStringLiteral("the table's key is assigned by the database"));
    const std::optional<qlonglong> key = keyAt(position_);
    if (!key)
        return fail(QStringLiteral("no current record"));

    StatementCache::Statement statement =
        prepare(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                    .arg(quoted(table_), quoted(origins_[static_cast<std::size_t>(position)]), quoted(keyName_)));
    if (!statement)
        return false;
    if (!bindValue(statement.get(), 1, value) || sqlite3_bind_int64(statement.get(), 2, *key) != SQLITE_OK)
        return fail(QStringLiteral("cannot bind the value: ") + errorOf(database()));
    if (!runToEnd(statement.get()))
        return false;
    if (sqlite3_changes(database()) != 1)
        return fail(QStringLiteral("the record is no longer in the table"));
    readRows_.erase(*key);
    if (!rows_.complete && rows_.first && rows_.first->second == *key)
        rows_.firstWritten = true;
    return true;
}

void 记录集::append() {
    appending_ = true;
    pending_.clear();
}

bool 记录集::store() {
    if (!appending_)
        return true; // a row's fields reached the table when they were written
    if (table_.isEmpty())
        return fail(QStringLiteral("the result has no table to append to"));
    if (!database())
        return fail(QStringLiteral("the connection is not open"));
    // The stored record joins the result at its end, so the result must be known without it first.
    if (holding_ == Holding::Values ? !completeRows() : !countRows())
        return false;

    QStringList names;
    QStringList marks;
    for (const auto& entry : pending_) {
        names << quoted(origins_[static_cast<std::size_t>(entry.first)]);
        marks << QStringLiteral("?");
    }
    const QString sql =
        names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(quoted(table_))
                        : QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(quoted(table_), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    int index = 1;
    for (const auto& entry : pending_) {
        if (!bindValue(statement.get(), index++, entry.second))
            return fail(QStringLiteral("cannot bind the value: ") + errorOf(database()));
    }
    if (!runToEnd(statement.get()))
        return false;
    const qlonglong key = sqlite3_last_insert_rowid(database());

    if (holding_ == Holding::Values) {
        std::vector<QVariant> row(fields_.size());
        for (const auto& entry : pending_)
            row[static_cast<std::size_t>(entry.first)] = entry.second;
        if (keyField_ >= 0)
            row[static_cast<std::size_t>(keyField_)] = QVariant(key);
        rows_.values.push_back(std::move(row));
    } else if (rows_.complete) {
        rows_.keys.push_back(key);
    } else {
        rows_.appended.push_back(key);
    }
    rows_.count = *rows_.count + 1;
    position_ = *rows_.count - 1;
    appending_ = false;
    pending_.clear();
    return true;
}
