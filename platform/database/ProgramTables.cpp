/*
 * Copies the table definitions into owned strings for the schema check made on connecting.
 */
#include "platform/database/ProgramTables.h"

#include "core/DatabaseTables.h"

namespace platform {

const QList<ProgramTable>& programTables() {
    // Built once, on the first call; later calls return the same list.
    static const QList<ProgramTable> checked = [] {
        QList<ProgramTable> list;
        for (const tables::Table& table : tables::all) {
            QStringList fields;
            for (QStringView field : table.fields)
                fields << field.toString();
            list << ProgramTable{.name = table.name.toString(), .fields = fields};
        }
        return list;
    }();
    return checked;
}

} // namespace platform
