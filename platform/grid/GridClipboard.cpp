/*
 * Turns blocks of cells into tab-separated text and back. Writing quotes just the cells that would
 * otherwise be misread; reading tries a quoted cell first and falls back to plain characters up to
 * the next separator. The two directions must agree on what needs quotes, or a copied block would
 * not come back the same.
 */
#include "platform/grid/GridClipboard.h"

namespace platform {

namespace {

// A quote further inside a cell needs no quoting, because the reader looks for an opening quote at
// a cell's first character alone.
bool needsQuotes(const QString& cell) {
    return cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) ||
           cell.startsWith(QLatin1Char('"'));
}

bool endsCell(const QString& text, qsizetype at) {
    return at == text.size() || text[at] == QLatin1Char('\t') || text[at] == QLatin1Char('\n') ||
           text[at] == QLatin1Char('\r');
}

// The quoted cell that begins at `at`, its end stored in `end` (just past the closing quote); a null text
// when the quotes there do not enclose a whole cell.
QString quotedCellAt(const QString& text, qsizetype at, qsizetype& end) {
    QString cell;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            cell += text[i];
            continue;
        }
        // A doubled quote stands for one character, and the extra step keeps its second half from
        // being taken as the closing quote.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            cell += QLatin1Char('"');
            ++i;
            continue;
        }
        // Text after the closing quote, as in "a"b, means the quotes were typed: the null result
        // makes the caller read the cell again as plain text.
        if (!endsCell(text, i + 1))
            return {};
        end = i + 1;
        // A quoted empty cell must come back empty but not null, since null tells the caller that
        // the quoting failed.
        return cell.isNull() ? QStringLiteral("") : cell;
    }
    return {};
}

} // namespace

QString clipboardTextOfCells(const QList<QStringList>& rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row) {
            // The cell "a (one leading quote) becomes """a": its quote is doubled, then the whole
            // is enclosed.
            if (needsQuotes(cell))
                cells << QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                             QLatin1Char('"');
            else
                cells << cell;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QList<QStringList> cellsOfClipboardText(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    qsizetype at = 0;
    while (at < text.size()) {
        QString cell;
        qsizetype end = at;
        if (text[at] == QLatin1Char('"'))
            cell = quotedCellAt(text, at, end);
        if (cell.isNull()) {
            end = at;
            while (!endsCell(text, end))
                ++end;
            cell = text.mid(at, end - at);
        }
        row << cell;
        // The position now rests on a separator or the end. Stepping over that separator below is
        // what moves the loop on when a cell is empty, so a blank line between two rows yields a
        // row with one empty cell.
        at = end;
        if (at == text.size())
            break;
        if (text[at] == QLatin1Char('\t')) {
            ++at;
            // A tab at the very end leaves one more, empty, cell.
            if (at == text.size())
                row << QString();
            continue;
        }
        // A line break: "\r\n" counts as one.
        at += text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n') ? 2 : 1;
        rows << row;
        row.clear();
    }
    // Takes in a last row without a line break; after a closing line break the row is empty and
    // nothing is added.
    if (!row.isEmpty())
        rows << row;
    return rows;
}

} // namespace platform
