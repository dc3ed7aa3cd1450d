#pragma once

// Pieces of SQL text that the record set builds around statements. Only names go into the text this way;
// values are always bound.

#include <QString>

#include <sqlite3.h>

// A table or field name as an SQL identifier, whatever characters it holds.
inline QString quotedName(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// SQLite's own words for the last failure on a connection.
inline QString errorText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the connection is not open");
}

// A statement as a subquery takes it: blanks and a closing semicolon cut off.
inline QString withoutClosingSemicolon(const QString& sql) {
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}
