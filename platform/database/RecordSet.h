#pragma once

#include "platform/database/QueryResult.h"
#include "platform/database/StatementCache.h"
#include "platform/failure/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>

class 数据库连接;

// A record set: runs one statement at a time on the connection it is bound to and, after a SELECT, holds
// the result rows in the statement's order with one current record.
//
// - A field written on a row that came from a table reaches that table at once (no store needed).
// - An appended record reaches the table when it is stored, and joins the result as its last row.
// - A filter of the form field=number (two joined by "and") keeps the rows whose field holds exactly
//   that number's decimal digits; counts and positions then refer to those rows.
//
// Every operation that can fail returns a platform::Result: a read gives the field's value or why there is
// none, a caller that goes on with what it had says so (valueOr()). What the rows are and how they are found
// is the result's (QueryResult.h); the record set keeps the current record and the record being appended.
// Between calls no statement is left pending, so other connections can commit while a record set is open.
class 记录集 {
public:
    记录集() = default;
    记录集(const 记录集&) = delete;
    记录集& operator=(const 记录集&) = delete;

    void bind(数据库连接& connection) { statements_.bind(connection); }

    // Runs `sql` (one statement) with optional bound text parameters. Whatever the record set held
    // before is replaced, also when it is still open.
    platform::Result<> open(const QString& sql, const QStringList& parameters = {});
    // Runs a statement that returns no rows (an INSERT, UPDATE or DELETE) as open does. Its compiled form is
    // kept, so a save that runs one INSERT per row with new parameters compiles it once.
    platform::Result<> execute(const QString& sql, const QStringList& parameters = {});
    void close();

    // The positioning step that follows an open; nothing depends on the record it leaves current.
    void moveAfterOpen() { moveTo(0); }

    // The number of rows: 0 for a record set with none (closed, or open after a change).
    platform::Result<int> recordCount() const;
    int fieldCount() const { return result_ ? result_->fieldCount() : 0; }
    bool isOpen() const { return open_; }
    bool hasCurrentRecord() const;

    platform::Result<> filter(const QString& condition);

    // A position outside the result leaves no current record.
    void moveTo(int position);
    void moveNext();

    // A field of the current record; with no current record, NoCurrentRecord. A field with no value reads
    // as the empty text (as 0).
    platform::Result<QString> readText(const QString& field) const;
    platform::Result<QString> readText(int fieldPosition) const;
    platform::Result<int> readInteger(const QString& field) const;

    platform::Result<> writeText(const QString& field, const QString& text);
    platform::Result<> writeInteger(const QString& field, int value);

    void append();
    platform::Result<> store();

private:
    platform::Result<QVariant> currentValue(int fieldPosition) const;
    platform::Result<> writeValue(const QString& field, const QVariant& value);
    int fieldIndex(const QString& field) const { return result_ ? result_->fieldIndex(field) : -1; }
    // Runs the statement to its end; SQLite's failure when it did not get there.
    platform::Result<> runToEnd(sqlite3_stmt* statement);

    StatementCache statements_;

    bool open_ = false;
    // The result of the SELECT the record set is open on; none when it holds no rows.
    std::optional<QueryResult> result_;
    int position_ = -1; // the current record's position, or -1; checked against the rows when used

    bool appending_ = false;
    std::map<int, QVariant> pending_; // field position -> value of the appended record
};
