#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A table of the program's database file with the fields the windows read and write.
struct ProgramTable {
    QString name;
    QStringList fields;
};

// Every table that data.mdb must hold for the windows to work, each with all its fields, as the data store
// names them (DatabaseTables.h). A connection checks them when it connects, so a file that lacks one is
// refused with its name.
const QList<ProgramTable>& programTables();

} // namespace platform
