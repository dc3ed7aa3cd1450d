// The tables and fields that a connection checks a file for are exactly those that the program's schema
// creates, in the schema's order: the check cannot refuse a sound file nor pass one that lacks a field.
#include "platform/database/ProgramTables.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Each table of the file as "name: field, field, ...", in the order in which they were made.
QStringList tablesOf(const QString& path) {
    QStringList tables;
    for (const QString& name : queryRows(path, QStringLiteral("select name from sqlite_master where type = 'table' "
                                                              "and name not like 'sqlite_%' order by rowid")))
        tables << name + QStringLiteral(": ") +
                      queryRows(path, QStringLiteral("select name from pragma_table_info('%1') order by cid").arg(name))
                          .join(QStringLiteral(", "));
    return tables;
}

} // namespace

class ProgramTablesTest : public QObject {
    Q_OBJECT

private slots:
    void checkedTablesAreTheSchemas() {
        QTemporaryDir dir;
        const QString path = makeTestDatabase(dir.path(), {});
        QStringList checked;
        for (const platform::ProgramTable& table : platform::programTables())
            checked << table.name + QStringLiteral(": ") + table.fields.join(QStringLiteral(", "));
        QCOMPARE(checked, tablesOf(path));
    }
};

QTEST_GUILESS_MAIN(ProgramTablesTest)
#include "tst_program_tables.moc"
