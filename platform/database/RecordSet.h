#pragma once

#include "StatementCache.h"
#include "failure/Failure.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class 数据库连接;
struct sqlite3;

// A record set: runs one statement at a time on the connection it is bound to and, after a SELECT, holds
// the result rows in the statement's order with one current record.
//
// - A field written on a row that came from a table reaches that table at once (no store needed).
// - An appended record reaches the table when it is stored, and joins the result as its last row.
// - A filter of the form field=number (two joined by "and") keeps the rows whose field holds exactly
//   that number's decimal digits; counts and positions then refer to those rows.
// - A read with no current record leaves the variable as it was.
//
// SQLite does the work: a count is SQLite's own count of the statement's rows, a filter is a `where` around
// the statement, and a row of a table's result is held by its key alone, its fields read from the table
// when asked for. The first row asked for by position is found by SQLite skipping to it; the keys of all
// rows are listed only once a second position is asked for. The rows are those the statement selects when
// the record set first counts or positions them; from then on a write through the record set moves no row.
// Between calls no statement is left pending, so other connections can commit while a record set is open.
class 记录集 {
public:
    记录集() = default;
    记录集(const 记录集&) = delete;
    记录集& operator=(const 记录集&) = delete;

    void bind(数据库连接& connection) { connection_ = &connection; }

    // Runs `sql` (one statement) with optional bound text parameters. Whatever the record set held
    // before is replaced, also when it is still open.
    [[nodiscard]] bool open(const QString& sql, const QStringList& parameters = {});
    // Runs a statement that returns no rows (an INSERT, UPDATE or DELETE) as open does. Its compiled form is
    // kept, so a save that runs one INSERT per row with new parameters compiles it once.
    [[nodiscard]] bool execute(const QString& sql, const QStringList& parameters = {});
    void close();

    // The positioning step that follows an open; nothing depends on the record it leaves current.
    void moveAfterOpen() { moveTo(0); }

    // The number of rows (0 also when SQLite could not count them; lastError() then says why).
    int recordCount() const { return countRows().value_or(0); }
    // The same, telling a count that failed from an empty result: false when SQLite could not count.
    [[nodiscard]] bool recordCount(int& count) const {
        const std::optional<int> rows = countRows();
        count = rows.value_or(0);
        return rows.has_value();
    }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    bool isOpen() const { return open_; }
    bool hasCurrentRecord() const;

    [[nodiscard]] bool filter(const QString& condition);

    // A position outside the result leaves no current record.
    void moveTo(int position);
    void moveNext();

    bool readText(const QString& field, QString& variable) const;
    bool readText(int fieldPosition, QString& variable) const;
    bool readInteger(const QString& field, int& variable) const;

    [[nodiscard]] bool writeText(const QString& field, const QString& text);
    [[nodiscard]] bool writeInteger(const QString& field, int value);

    void append();
    [[nodiscard]] bool store();

    // Why the last operation that returned false (or a count that could not be made) failed, as a code;
    // platform::reasonForOperator() gives the operator's words for it.
    const platform::Failure& lastError() const { return lastError_; }

private:
    // How the rows of a SELECT are held: by the key of their table, or (a result whose fields do not all
    // come from one table with an integer key) as a copy of their values, made when first needed.
    enum class Holding { NoRows, Keys, Values };
    static constexpr int kRowsPerRead = 64;

    // What is known of the result's rows. Filled lazily: the count, the one row found by position, the
    // stored records; once `complete`, every row's key (or values) in order.
    struct Rows {
        std::optional<int> count;
        bool complete = false;
        std::vector<qlonglong> keys;
        std::vector<std::vector<QVariant>> values;
        std::optional<std::pair<int, qlonglong>> first; // position and key of the one row found by position
        bool firstWritten = false;                      // a field of it was written since
        std::vector<qlonglong> appended;                // keys of the records stored since, in order
    };

    sqlite3* database() const;
    StatementCache::Statement prepare(const QString& sql) const;
    // The statement wrapped: `select <what> from (<statement>) <filter> <after>`.
    QString wrapped(const QString& what, const QString& after = {}) const;
    // Binds the statement's parameters and the filter's numbers, then `extra`, in that order.
    bool bindWrapped(sqlite3_stmt* statement, const std::vector<qlonglong>& extra = {}) const;
    bool describeColumns(sqlite3_stmt* statement);

    std::optional<int> countRows() const;
    bool completeRows() const;
    std::optional<qlonglong> keyAt(int position) const;
    const std::vector<QVariant>* valuesAt(int position) const;
    bool currentValue(int fieldPosition, QVariant& value) const;
    bool readRows(qlonglong key) const;

    int fieldIndex(const QString& field) const;
    bool writeValue(const QString& field, const QVariant& value);
    bool runToEnd(sqlite3_stmt* statement);
    // The key of the current record; without one, lastError() says why (no current record, or what SQLite
    // reported while looking for it).
    std::optional<qlonglong> currentKey() const;
    bool fail(platform::FailureCode code, const QString& detail = {}) const;
    // The connection's last failure, as SQLite reports it.
    bool failInDatabase() const;

    数据库连接* connection_ = nullptr;
    mutable StatementCache statements_;

    bool open_ = false;
    Holding holding_ = Holding::NoRows;
    QString statement_;            // the SELECT as given, without a closing semicolon
    QStringList parameters_;       // its bound texts
    bool wrappable_ = false;       // whether SQLite takes it as a subquery (a PRAGMA, for one, it does not)
    QString table_;                // the one table the result's fields come from; empty when there is none
    int keyField_ = -1;            // position of the table's integer key among the fields, or -1
    QString keyName_;              // name of the table's integer key
    std::vector<QString> fields_;  // names as the statement gives them
    std::vector<QString> origins_; // the table's own names of those fields
    std::vector<std::pair<int, qlonglong>> filter_; // field position and number of each term

    mutable Rows rows_;
    QString readRowSql_;  // reads every field of one row of the table, by its key
    QString readRowsSql_; // the same for the rows of up to kRowsPerRead keys at once
    // Fields of rows read by key, until the record set opens, filters or closes again or writes the row.
    mutable std::unordered_map<qlonglong, std::vector<QVariant>> readRows_;
    int position_ = -1; // the current record's position, or -1; checked against the rows when used

    bool appending_ = false;
    std::map<int, QVariant> pending_; // field position -> value of the appended record

    mutable platform::Failure lastError_;
};
