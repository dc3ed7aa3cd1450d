#include "RecordSet.h"

#include "DatabaseConnection.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

QString quoted(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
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
    const QByteArray utf8 = value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// Runs one statement that returns no rows, with its values bound in order.
bool execute(sqlite3* db, const QString& sql, const std::vector<QVariant>& values, QString& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(statement, static_cast<int>(i + 1), values[i]);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Whether a field's value equals a number written in a filter: an integer value compares as a number, a
// text only when it holds exactly the number's decimal digits.
bool equalsNumber(const QVariant& value, qlonglong number) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong() == number;
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() == static_cast<double>(number);
    return value.toString() == QString::number(number);
}

} // namespace

bool 记录集::fail(const QString& message) {
    lastError_ = message;
    return false;
}

void 记录集::close() {
    open_ = false;
    table_.clear();
    keyField_ = -1;
    keyName_.clear();
    fields_.clear();
    origins_.clear();
    rows_.clear();
    visible_.clear();
    current_ = -1;
    appending_ = false;
    pending_.clear();
}

bool 记录集::open(const QString& sql, const QStringList& parameters) {
    close();
    lastError_.clear();
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is not open"));
    sqlite3* db = connection_->handle();

    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &statement, &tail) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    if (!statement)
        return fail(QStringLiteral("empty statement"));
    // One statement per open: anything after it is refused rather than silently ignored.
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        return fail(QStringLiteral("more than one statement"));
    }
    if (sqlite3_bind_parameter_count(statement) != parameters.size()) {
        sqlite3_finalize(statement);
        return fail(QStringLiteral("wrong number of parameters"));
    }
    for (int i = 0; i < parameters.size(); ++i)
        bindValue(statement, i + 1, QVariant(parameters[i]));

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
    // The table's integer key identifies a result row when writes go back to the table.
    if (!table_.isEmpty()) {
        for (int c = 0; c < columns; ++c) {
            const char* declaredType = nullptr;
            int primaryKey = 0;
            if (origins_[c].isEmpty() || sqlite3_table_column_metadata(
                                             db, nullptr, table_.toUtf8().constData(), origins_[c].toUtf8().constData(),
                                             &declaredType, nullptr, nullptr, &primaryKey, nullptr) != SQLITE_OK)
                continue;
            if (primaryKey && declaredType &&
                QString::fromUtf8(declaredType).compare("integer", Qt::CaseInsensitive) == 0) {
                keyField_ = c;
                keyName_ = origins_[c];
            }
        }
    }

    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        row.values.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.values.push_back(columnValue(statement, c));
        rows_.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        close();
        return fail(error);
    }

    open_ = true;
    visible_.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        visible_[i] = static_cast<int>(i);
    current_ = rows_.empty() ? -1 : 0;
    return true;
}

bool 记录集::hasCurrentRecord() const {
    return appending_ || (current_ >= 0 && current_ < recordCount());
}

bool 记录集::filter(const QString& condition) {
    static const QRegularExpression conjunction(QStringLiteral("\\s+and\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral("^\\s*([^=\\s]+)\\s*=\\s*(-?[0-9]+)\\s*$"));

    std::vector<std::pair<int, qlonglong>> terms;
    for (const QString& part : condition.split(conjunction)) {
        const QRegularExpressionMatch match = term.match(part);
        bool ok = false;
        const qlonglong number = match.hasMatch() ? match.captured(2).toLongLong(&ok) : 0;
        const int field = match.hasMatch() ? fieldIndex(match.captured(1)) : -1;
        if (!ok || field < 0) {
            visible_.clear();
            current_ = -1;
            return fail(QStringLiteral("unsupported filter: ") + condition);
        }
        terms.emplace_back(field, number);
    }

    visible_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        bool passes = true;
        for (const auto& [field, number] : terms)
            passes = passes && equalsNumber(rows_[i].values[static_cast<std::size_t>(field)], number);
        if (passes)
            visible_.push_back(static_cast<int>(i));
    }
    appending_ = false;
    pending_.clear();
    current_ = visible_.empty() ? -1 : 0;
    return true;
}

void 记录集::moveTo(int position) {
    // Moving away from an appended record that was never stored drops it.
    appending_ = false;
    pending_.clear();
    current_ = position >= 0 && position < recordCount() ? position : -1;
}

void 记录集::moveNext() {
    appending_ = false;
    pending_.clear();
    if (current_ < 0)
        return;
    ++current_;
    if (current_ >= recordCount())
        current_ = -1;
}

int 记录集::fieldIndex(const QString& field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const QVariant* 记录集::currentValue(int fieldPosition) const {
    if (fieldPosition < 0 || fieldPosition >= fieldCount())
        return nullptr;
    if (appending_) {
        static const QVariant unset;
        const auto it = pending_.find(fieldPosition);
        return it == pending_.end() ? &unset : &it->second;
    }
    if (current_ < 0 || current_ >= recordCount())
        return nullptr;
    return &rows_[static_cast<std::size_t>(visible_[static_cast<std::size_t>(current_)])]
                .values[static_cast<std::size_t>(fieldPosition)];
}

bool 记录集::readText(int fieldPosition, QString& variable) const {
    const QVariant* value = currentValue(fieldPosition);
    if (!value)
        return false;
    variable = value->isValid() ? value->toString() : QString();
    return true;
}

bool 记录集::readText(const QString& field, QString& variable) const {
    return readText(fieldIndex(field), variable);
}

bool 记录集::readInteger(const QString& field, int& variable) const {
    const QVariant* value = currentValue(fieldIndex(field));
    if (!value)
        return false;
    variable = value->isValid() ? static_cast<int>(value->toLongLong()) : 0;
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
    if (current_ < 0 || current_ >= recordCount())
        return fail(QStringLiteral("no current record"));
    if (table_.isEmpty() || keyField_ < 0 || origins_[static_cast<std::size_t>(position)].isEmpty())
        return fail(QStringLiteral("the result cannot be written back to a table"));
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is not open"));

    Row& row = rows_[static_cast<std::size_t>(visible_[static_cast<std::size_t>(current_)])];
    const QVariant key = row.values[static_cast<std::size_t>(keyField_)];
    const QString sql =
        QStringLiteral("update %1 set %2 = ? where %3 = ?")
            .arg(quoted(table_), quoted(origins_[static_cast<std::size_t>(position)]), quoted(keyName_));
    QString error;
    if (!execute(connection_->handle(), sql, {value, key}, error))
        return fail(error);
    if (sqlite3_changes(connection_->handle()) != 1)
        return fail(QStringLiteral("the record is no longer in the table"));
    row.values[static_cast<std::size_t>(position)] = value;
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
    if (!connection_ || !connection_->isOpen())
        return fail(QStringLiteral("the connection is not open"));

    QStringList names;
    QStringList marks;
    std::vector<QVariant> values;
    for (const auto& [position, value] : pending_) {
        names << quoted(origins_[static_cast<std::size_t>(position)]);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    const QString sql =
        names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(quoted(table_))
                        : QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(quoted(table_), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QString error;
    if (!execute(connection_->handle(), sql, values, error))
        return fail(error);

    // The stored record joins the result as its last row and stays current.
    Row row;
    row.values.resize(fields_.size());
    for (const auto& [position, value] : pending_)
        row.values[static_cast<std::size_t>(position)] = value;
    if (keyField_ >= 0)
        row.values[static_cast<std::size_t>(keyField_)] =
            QVariant(static_cast<qlonglong>(sqlite3_last_insert_rowid(connection_->handle())));
    rows_.push_back(std::move(row));
    visible_.push_back(static_cast<int>(rows_.size() - 1));
    current_ = recordCount() - 1;
    appending_ = false;
    pending_.clear();
    return true;
}
