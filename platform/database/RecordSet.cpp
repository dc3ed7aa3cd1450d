/*
 * Runs statements for one caller and keeps the state around their result: whether it is open, the
 * current position, and a record being appended. open() hands a SELECT to a QueryResult, while a
 * change runs to its end at once and leaves no result. Reads go to the pending values while a
 * record is being appended and to the result otherwise; writes take the same fork, ending in an
 * UPDATE or waiting for store(). The position is not checked when it is set, only when a row is
 * asked for, so moving costs no query. Moving, filtering or closing drops a record that was not
 * stored.
 */
#include "platform/database/RecordSet.h"

#include "platform/database/DatabaseConnection.h"
#include "platform/database/DatabaseReasons.h"
#include "platform/database/SqlText.h"

#include <QRegularExpression>

#include <sqlite3.h>

using platform::FailureCode;
using platform::Result;

// A change is finished only when SQLite reports the end, so the statement is stepped until then
// and any rows it gives are passed over.
Result<> 记录集::runToEnd(sqlite3_stmt* statement) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return statements_.lastFailure();
    return {};
}

// The connection stays bound, so another statement can be opened straight away.
void 记录集::close() {
    open_ = false;
    result_.reset();
    position_ = -1;
    appending_ = false;
    pending_.clear();
}

Result<> 记录集::open(const QString& sql, const QStringList& parameters) {
    // Closing first means that any failure below leaves the record set closed, never still showing
    // the rows of the previous statement.
    close();
    if (!statements_.database())
        return FailureCode::NotOpen;

    Result<StatementCache::Statement> prepared = statements_.prepare(sql);
    if (!prepared)
        return prepared.failure();
    sqlite3_stmt* statement = prepared->get();
    // A mark left unbound would count as NULL and quietly select the wrong rows, so the numbers
    // must agree exactly.
    if (sqlite3_bind_parameter_count(statement) != parameters.size())
        return FailureCode::WrongParameterCount;
    if (Result<> bound = bindInOrder(statement, parameters); !bound)
        return bound;

    if (sqlite3_column_count(statement) == 0) {
        // A DELETE, INSERT or UPDATE: it runs now, and the record set holds no rows.
        if (Result<> ran = runToEnd(statement); !ran)
            return ran;
        open_ = true;
        return {};
    }

    // The first step runs the statement for real, so a locked or damaged file fails the open; an empty
    // result is then known to be empty.
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return statements_.lastFailure();
    // The result reads the column descriptions from this statement while it is still held here;
    // for rows it later prepares statements of its own.
    result_.emplace(statements_, statement, sql, parameters, rc == SQLITE_DONE);
    open_ = true;
    // Set for an empty result too: position 0 then lies outside its rows, and hasCurrentRecord()
    // answers no.
    position_ = 0;
    return {};
}

Result<> 记录集::execute(const QString& sql, const QStringList& parameters) {
    close();
    Result<StatementCache::Statement> prepared = statements_.prepare(sql);
    if (!prepared)
        return prepared.failure();
    sqlite3_stmt* statement = prepared->get();
    // Tested before the first step, so a statement that returns rows is refused without having
    // run.
    if (sqlite3_column_count(statement) != 0)
        return FailureCode::ReturnsRows;
    if (sqlite3_bind_parameter_count(statement) != parameters.size())
        return FailureCode::WrongParameterCount;
    if (Result<> bound = bindInOrder(statement, parameters); !bound)
        return bound;
    Result<> ran = runToEnd(statement);
    open_ = ran.ok();
    return ran;
}

Result<int> 记录集::recordCount() const {
    if (!open_ || !result_)
        return 0;
    return result_->count();
}

// A record being appended counts as current although no row stands behind it. Otherwise this may
// run a query, because the position is checked against the rows only now.
bool 记录集::hasCurrentRecord() const {
    if (appending_)
        return true;
    return open_ && result_ && result_->hasRow(position_);
}

// Takes the condition apart into whole-number terms and hands them over only when all are usable.
// "kind = 3 AND owner=12" gives the position of kind with 3 and that of owner with 12. An empty
// condition yields one empty part, which matches nothing and is refused.
Result<> 记录集::filter(const QString& condition) {
    static const QRegularExpression conjunction(QStringLiteral("\\s+and\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral("^\\s*([^=\\s]+)\\s*=\\s*(-?[0-9]+)\\s*$"));

    appending_ = false;
    pending_.clear();
    std::vector<std::pair<int, qlonglong>> terms;
    for (const QString& part : condition.split(conjunction)) {
        const QRegularExpressionMatch match = term.match(part);
        bool ok = false;
        // `ok` stays false for a number too large for 64 bits, so such a term is refused instead
        // of being cut down.
        const qlonglong number = match.hasMatch() ? match.captured(2).toLongLong(&ok) : 0;
        const int field = match.hasMatch() ? fieldIndex(match.captured(1)) : -1;
        // Without a result, fieldIndex() gives -1 and the test ends before `result_` is used.
        if (!ok || field < 0 || !result_->filterable()) {
            // Nothing passes a filter that cannot be applied.
            if (result_)
                result_->passNothing();
            position_ = -1;
            return {FailureCode::UnsupportedFilter, condition};
        }
        terms.emplace_back(field, number);
    }
    // Reached only after at least one term was accepted, which needs a result, so `result_` is set
    // here.
    result_->filter(std::move(terms));
    position_ = 0;
    return {};
}

void 记录集::moveTo(int position) {
    // Moving away from an appended record that was never stored drops it.
    appending_ = false;
    pending_.clear();
    position_ = position >= 0 ? position : -1;
}

void 记录集::moveNext() {
    // Cleared before hasCurrentRecord() is asked, which would otherwise answer yes for the dropped
    // record.
    appending_ = false;
    pending_.clear();
    // With three rows, position 2 moves to 3, which has no row; the next call makes it -1, where
    // it stays. A loop on hasCurrentRecord() therefore ends after the last row.
    position_ = hasCurrentRecord() ? position_ + 1 : -1;
}

// The range check protects the result, which uses the field position as an index unchecked. A
// field of the appended record that was not written yet reads as an invalid QVariant, which the
// readers turn into empty text or 0.
Result<QVariant> 记录集::currentValue(int fieldPosition) const {
    if (fieldPosition < 0 || fieldPosition >= fieldCount())
        return {FailureCode::NoSuchField, QString::number(fieldPosition)};
    if (appending_) {
        const auto it = pending_.find(fieldPosition);
        return it == pending_.end() ? QVariant() : it->second;
    }
    if (!open_ || !result_)
        return FailureCode::NoCurrentRecord;
    return result_->value(position_, fieldPosition);
}

Result<QString> 记录集::readText(int fieldPosition) const {
    const Result<QVariant> value = currentValue(fieldPosition);
    if (!value)
        return value.failure();
    return value->isValid() ? value->toString() : QString();
}

Result<QString> 记录集::readText(const QString& field) const {
    const int position = fieldIndex(field);
    if (position < 0)
        return {FailureCode::NoSuchField, field};
    return readText(position);
}

Result<int> 记录集::readInteger(const QString& field) const {
    const int position = fieldIndex(field);
    if (position < 0)
        return {FailureCode::NoSuchField, field};
    const Result<QVariant> value = currentValue(position);
    if (!value)
        return value.failure();
    return value->isValid() ? static_cast<int>(value->toLongLong()) : 0;
}

Result<> 记录集::writeText(const QString& field, const QString& text) {
    return writeValue(field, QVariant(text));
}

Result<> 记录集::writeInteger(const QString& field, int value) {
    return writeValue(field, QVariant(static_cast<qlonglong>(value)));
}

// On a row of the result this runs an UPDATE at once; on an appended record it only notes the
// value, and writing a field twice keeps the later one.
Result<> 记录集::writeValue(const QString& field, const QVariant& value) {
    const int position = fieldIndex(field);
    if (position < 0)
        return {FailureCode::NoSuchField, field};
    if (appending_) {
        pending_[position] = value;
        return {};
    }
    if (!open_ || !result_)
        return FailureCode::NoCurrentRecord;
    // Without a key there is no way to name the one table row to change. The two codes tell a
    // caller whether a row was there at all.
    if (!result_->heldByKey())
        return hasCurrentRecord() ? FailureCode::NotWritable : FailureCode::NoCurrentRecord;
    // The result finds its rows by this key, so changing it would leave the listed key pointing at
    // no row.
    if (position == result_->keyField())
        return {FailureCode::KeyNotWritable, field};
    const Result<std::optional<qlonglong>> key = result_->keyAt(position_);
    if (!key)
        return key.failure();
    if (!*key)
        return FailureCode::NoCurrentRecord;

    // The UPDATE names the column as the table does, since the statement may have given the field
    // another name.
    Result<StatementCache::Statement> statement = statements_.prepare(
        QStringLiteral("update %1 set %2 = ? where %3 = ?")
            .arg(quotedName(result_->table()), quotedName(result_->origin(position)), quotedName(result_->keyName())));
    if (!statement)
        return statement.failure();
    if (!bindValue(statement->get(), 1, value) || sqlite3_bind_int64(statement->get(), 2, **key) != SQLITE_OK)
        return {FailureCode::CannotBind, statements_.lastFailure().detail};
    if (Result<> ran = runToEnd(statement->get()); !ran)
        return ran;
    // SQLite counts a matched row even when the value stays the same, so anything but 1 means that
    // no row has this key any longer.
    if (sqlite3_changes(statements_.database()) != 1)
        return FailureCode::RecordGone;
    // Told only after the UPDATE succeeded, so a refused write leaves the values already read in
    // use.
    result_->written(**key);
    return {};
}

// Nothing reaches the table yet, and a second call discards what was noted for the first record.
void 记录集::append() {
    appending_ = true;
    pending_.clear();
}

// Inserts the pending fields, then lets the record join the result and become current. Every
// failure returns before the pending values are cleared, so the record stays as it was and the
// store can be tried again.
Result<> 记录集::store() {
    if (!appending_)
        return {}; // a row's fields reached the table when they were written
    if (!result_ || result_->table().isEmpty())
        return FailureCode::NoTableToAppend;
    if (!statements_.database())
        return FailureCode::NotOpen;
    // The stored record joins the result at its end, so the result must be known without it first.
    if (Result<> known = result_->knowBeforeStore(); !known)
        return known;

    QStringList names;
    QStringList marks;
    // The map runs by field position, here and in the binding loop below, so each mark gets the
    // value of the column named at the same place. With fields 1 and 2 pending, mark 1 takes field
    // 1 and mark 2 field 2.
    for (const auto& entry : pending_) {
        names << quotedName(result_->origin(entry.first));
        marks << QStringLiteral("?");
    }
    const QString table = quotedName(result_->table());
    // SQLite does not accept an empty column list, so a record without any field written needs
    // this form.
    const QString sql = names.isEmpty()
                            ? QStringLiteral("insert into %1 default values").arg(table)
                            : QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Result<StatementCache::Statement> statement = statements_.prepare(sql);
    if (!statement)
        return statement.failure();
    int index = 1;
    for (const auto& entry : pending_) {
        if (!bindValue(statement->get(), index++, entry.second))
            return {FailureCode::CannotBind, statements_.lastFailure().detail};
    }
    if (Result<> ran = runToEnd(statement->get()); !ran)
        return ran;
    // Read right after the insert, because the next insert on the same connection would replace
    // it.
    const qlonglong key = sqlite3_last_insert_rowid(statements_.database());

    std::vector<QVariant> row;
    // A result held by key needs only the key and reads the fields from the table later. A copied
    // result gets its row built here, with the key SQLite assigned if the key is among the fields.
    if (!result_->heldByKey()) {
        row.resize(static_cast<std::size_t>(fieldCount()));
        for (const auto& entry : pending_)
            row[static_cast<std::size_t>(entry.first)] = entry.second;
        if (result_->keyField() >= 0)
            row[static_cast<std::size_t>(result_->keyField())] = QVariant(key);
    }
    position_ = result_->joinStored(key, std::move(row));
    appending_ = false;
    pending_.clear();
    return {};
}
