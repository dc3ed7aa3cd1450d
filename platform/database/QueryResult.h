#pragma once

#include "platform/database/StatementCache.h"
#include "platform/failure/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// The result of one SELECT that a record set is open on: its fields, and its rows as far as they are known.
// It answers for rows by their position and never moves one; the record set keeps the current position and
// tells it of each write and store it makes.
//
// SQLite does the work: a count is SQLite's own count of the statement's rows, a filter is a `where` around
// the statement, and a row of a table's result is held by its key alone, its fields read from the table
// when asked for, many rows at a time. The first row asked for by position is found by SQLite skipping to
// it; the keys of all rows are listed only once a second position is asked for. The rows are those the
// statement selects when they are first counted or positioned; a write through the record set moves no row.
class QueryResult {
public:
    // For `statement`, prepared from `sql` with `parameters` bound, whose first step has just run on the
    // connection of `statements` and found a row or, when `empty`, none.
    QueryResult(StatementCache& statements, sqlite3_stmt* statement, const QString& sql, const QStringList& parameters,
                bool empty);

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // The position of the field of that name (the case of its letters aside), or -1.
    int fieldIndex(const QString& name) const;
    // The one table the fields come from; empty when there is none.
    const QString& table() const { return table_; }
    // The table's own name of a field, and the position of the table's integer key among the fields (-1).
    const QString& origin(int field) const { return origins_[static_cast<std::size_t>(field)]; }
    int keyField() const { return keyField_; }
    const QString& keyName() const { return keyName_; }
    // Whether every field comes from one table with an integer key: rows are held by that key, and a field
    // written reaches the table.
    bool heldByKey() const { return holding_ == Holding::Keys; }
    // Whether SQLite takes the statement as a subquery, which filters and counts need (a PRAGMA it does not).
    bool filterable() const { return wrappable_; }

    // From now on the rows are those whose field (a position) holds exactly that number, every term at once;
    // what was known of the rows is forgotten. passNothing() leaves no row at all.
    void filter(std::vector<std::pair<int, qlonglong>> terms);
    void passNothing();

    platform::Result<int> count() const;
    // Whether a row stands at the position; a failure to find out counts as none.
    bool hasRow(int position) const;
    // The table's key of the row at the position; nothing when no row stands there.
    platform::Result<std::optional<qlonglong>> keyAt(int position) const;
    // The value of a field of the row at the position. NoCurrentRecord when no row stands there, RecordGone
    // when its row has left the table.
    platform::Result<QVariant> value(int position, int field) const;

    // A field of the row with that key was written through the record set.
    void written(qlonglong key);
    // Makes sure the result is known without a record about to be stored, which then joins it at its end.
    platform::Result<> knowBeforeStore() const;
    // A record stored through the record set, with its key and (for a result not held by key) its values,
    // joins the result as its last row; returns that row's position.
    int joinStored(qlonglong key, std::vector<QVariant> values);

private:
    // How the rows are held: by the key of their table, or as a copy of their values, made when first needed.
    enum class Holding { Keys, Values };
    static constexpr int kRowsPerRead = 64;

    // What is known of the rows. Filled lazily: the count, the one row found by position, the stored records;
    // once `complete`, every row's key (or values) in order.
    struct Known {
        std::optional<int> count;
        bool complete = false;
        std::vector<qlonglong> keys;
        std::vector<std::vector<QVariant>> values;
        std::optional<std::pair<int, qlonglong>> first; // position and key of the one row found by position
        bool firstWritten = false;                      // a field of it was written since
        std::vector<qlonglong> appended;                // keys of the records stored since, in order
    };

    // Reads the fields' names and where they come from; whether every field comes from one table with an
    // integer key.
    bool describeColumns(sqlite3_stmt* statement);
    // The statement wrapped: `select <what> from (<statement>) <filter> <after>`.
    QString wrapped(const QString& what, const QString& after = {}) const;
    // `sql` prepared, with the statement's parameters, the filter's numbers and `extra` bound in that order.
    platform::Result<StatementCache::Statement> prepareBound(const QString& sql,
                                                             const std::vector<qlonglong>& extra = {}) const;
    platform::Result<> complete() const;
    platform::Result<const std::vector<QVariant>*> valuesAt(int position) const;
    // Reads the fields of the row with that key and, once every key is known, of the rows after `position`.
    platform::Result<> readRows(int position, qlonglong key) const;
    platform::Failure databaseFailure() const { return statements_.lastFailure(); }

    StatementCache& statements_;
    QString statement_;      // the SELECT as given, without a closing semicolon
    QStringList parameters_; // its bound texts
    bool wrappable_ = false;
    Holding holding_ = Holding::Values;
    QString table_;
    int keyField_ = -1;
    QString keyName_;
    std::vector<QString> fields_;                   // names as the statement gives them
    std::vector<QString> origins_;                  // the table's own names of those fields
    std::vector<std::pair<int, qlonglong>> filter_; // field position and number of each term
    QString readRowSql_;                            // reads every field of one row of the table, by its key
    QString readRowsSql_;                           // the same for the rows of up to kRowsPerRead keys at once

    mutable Known known_;
    // Fields of rows read by key, until the filter changes or the row is written.
    mutable std::unordered_map<qlonglong, std::vector<QVariant>> readRows_;
};
