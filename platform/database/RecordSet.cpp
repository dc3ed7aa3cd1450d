#include "RecordSet.h"

#include "DatabaseConnection.h"
#include "DatabaseReasons.h"
#include "SqlText.h"

#include <QRegularExpression>

#include <sqlite3.h>

using platform::FailureCode;

bool 记录集::fail(FailureCode code, const QString& detail) const {
    lastError_ = {code, detail};
    return false;
}

bool 记录集::failInDatabase() const {
    lastError_ = platform::failureOf(database());
    return false;
}

sqlite3* 记录集::database() const {
    return connection_ && connection_->isOpen() ? connection_->handle() : nullptr;
}

StatementCache::Statement 记录集::prepare(const QString& sql) const {
    platform::Failure failure;
    StatementCache::Statement statement = statements_.prepare(database(), sql.toUtf8(), failure);
    if (!statement)
        lastError_ = failure;
    return statement;
}

bool 记录集::runToEnd(sqlite3_stmt* statement) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE || failInDatabase();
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
    lastError_ = {};
    if (!database())
        return fail(FailureCode::NotOpen);

    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    if (sqlite3_bind_parameter_count(statement.get()) != parameters.size())
        return fail(FailureCode::WrongParameterCount);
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
        const platform::Failure failure = platform::failureOf(database());
        close();
        lastError_ = failure;
        return false;
    }
    statement_ = withoutClosingSemicolon(sql);
    wrappable_ = static_cast<bool>(prepare(wrapped(QStringLiteral("count(*)"))));
    lastError_ = {};
    holding_ = keyed && wrappable_ ? Holding::Keys : Holding::Values;
    if (holding_ == Holding::Keys) {
        QStringList names;
        for (const QString& origin : origins_)
            names << quotedName(origin);
        readRowSql_ = QStringLiteral("select %1, %2 from %3 where %1 = ?")
                          .arg(quotedName(keyName_), names.join(QStringLiteral(", ")), quotedName(table_));
        QStringList marks;
        for (int i = 0; i < kRowsPerRead; ++i)
            marks << QStringLiteral("?");
        readRowsSql_ = QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
                           .arg(quotedName(keyName_), names.join(QStringLiteral(", ")), quotedName(table_),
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
    lastError_ = {};
    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    if (sqlite3_column_count(statement.get()) != 0)
        return fail(FailureCode::ReturnsRows);
    if (sqlite3_bind_parameter_count(statement.get()) != parameters.size())
        return fail(FailureCode::WrongParameterCount);
    parameters_ = parameters;
    const bool ran = bindWrapped(statement.get()) && runToEnd(statement.get());
    parameters_.clear();
    open_ = ran;
    return ran;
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
            return fail(FailureCode::UnsupportedFilter, condition);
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

std::optional<qlonglong> 记录集::currentKey() const {
    // Only a failure met on the way sets lastError_; none means there is no row at the position.
    lastError_ = {};
    const std::optional<qlonglong> key = keyAt(position_);
    if (!key && !lastError_.failed())
        fail(FailureCode::NoCurrentRecord);
    return key;
}

bool 记录集::readText(int fieldPosition, QString& variable) const {
    QVariant value;
    if (!currentValue(fieldPosition, value))
        return false;
    variable = value.isValid() ? value.toString() : QString();
    return true;
}

bool 记录集::readText(const QString& field, QString& variable) const {
    const int position = fieldIndex(field);
    if (position < 0)
        return fail(FailureCode::NoSuchField, field);
    return readText(position, variable);
}

bool 记录集::readInteger(const QString& field, int& variable) const {
    const int position = fieldIndex(field);
    if (position < 0)
        return fail(FailureCode::NoSuchField, field);
    QVariant value;
    if (!currentValue(position, value))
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
        return fail(FailureCode::NoSuchField, field);
    if (appending_) {
        pending_[position] = value;
        return true;
    }
    if (!open_ || holding_ == Holding::NoRows)
        return fail(FailureCode::NoCurrentRecord);
    if (holding_ != Holding::Keys)
        return hasCurrentRecord() ? fail(FailureCode::NotWritable) : fail(FailureCode::NoCurrentRecord);
    if (position == keyField_)
        return fail(FailureCode::KeyNotWritable, field);
    const std::optional<qlonglong> key = currentKey();
    if (!key)
        return false;

    StatementCache::Statement statement = prepare(
        QStringLiteral("update %1 set %2 = ? where %3 = ?")
            .arg(quotedName(table_), quotedName(origins_[static_cast<std::size_t>(position)]), quotedName(keyName_)));
    if (!statement)
        return false;
    if (!bindValue(statement.get(), 1, value) || sqlite3_bind_int64(statement.get(), 2, *key) != SQLITE_OK)
        return fail(FailureCode::CannotBind, platform::failureOf(database()).detail);
    if (!runToEnd(statement.get()))
        return false;
    if (sqlite3_changes(database()) != 1)
        return fail(FailureCode::RecordGone);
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
        return fail(FailureCode::NoTableToAppend);
    if (!database())
        return fail(FailureCode::NotOpen);
    // The stored record joins the result at its end, so the result must be known without it first.
    if (holding_ == Holding::Values ? !completeRows() : !countRows())
        return false;

    QStringList names;
    QStringList marks;
    for (const auto& entry : pending_) {
        names << quotedName(origins_[static_cast<std::size_t>(entry.first)]);
        marks << QStringLiteral("?");
    }
    const QString sql = names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(quotedName(table_))
                                        : QStringLiteral("insert into %1 (%2) values (%3)")
                                              .arg(quotedName(table_), names.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", ")));
    StatementCache::Statement statement = prepare(sql);
    if (!statement)
        return false;
    int index = 1;
    for (const auto& entry : pending_) {
        if (!bindValue(statement.get(), index++, entry.second))
            return fail(FailureCode::CannotBind, platform::failureOf(database()).detail);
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
