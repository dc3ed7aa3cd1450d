#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

class 数据库连接;

// A record set: runs one statement at a time on the connection it is bound to and, after a SELECT, holds
// the result rows in the statement's order with one current record.
//
// - A field written on a row that came from a table reaches that table at once (no store needed).
// - An appended record reaches the table when it is stored.
// - A filter of the form field=number (two joined by "and") keeps the rows whose field holds exactly
//   that number's decimal digits; counts and positions then refer to those rows.
// - A read with no current record leaves the variable as it was.
class 记录集 {
public:
    void bind(数据库连接& connection) { connection_ = &connection; }

    // Runs `sql` (one statement) with optional bound text parameters. Whatever the record set held
    // before is replaced, also when it is still open.
    [[nodiscard]] bool open(const QString& sql, const QStringList& parameters = {});
    void close();

    // The positioning step that follows an open; nothing depends on the record it leaves current.
    void moveAfterOpen() { moveTo(0); }

    int recordCount() const { return static_cast<int>(visible_.size()); }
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

    QString lastError() const { return lastError_; }

private:
    struct Row {
        std::vector<QVariant> values;
    };

    int fieldIndex(const QString& field) const;
    const QVariant* currentValue(int fieldPosition) const;
    bool writeValue(const QString& field, const QVariant& value);
    bool fail(const QString& message);

    数据库连接* connection_ = nullptr;
    bool open_ = false;
    QString table_;                // the one table the result's fields come from; empty when there is none
    int keyField_ = -1;            // position of the table's integer key among the fields, or -1
    QString keyName_;              // name of the table's integer key
    std::vector<QString> fields_;  // names as the statement gives them
    std::vector<QString> origins_; // the table's own names of those fields
    std::vector<Row> rows_;
    std::vector<int> visible_; // rows that pass the filter, in result order
    int current_ = -1;         // position among visible_, or -1

    bool appending_ = false;
    std::map<int, QVariant> pending_; // field position -> value of the appended record

    QString lastError_;
};
