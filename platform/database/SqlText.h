#pragma once

// Pieces of SQL text that the record set builds around statements. Only names go into the text this way;
// values are always bound.

#include <QString>

// A table or field name as an SQL identifier, whatever characters it holds.
inline QString quotedName(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A statement as a subquery takes it: blanks and a closing semicolon cut off.
inline QString withoutClosingSemicolon(const QString& sql) {
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}
