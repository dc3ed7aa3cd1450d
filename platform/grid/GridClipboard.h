#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Cells as text on the clipboard, the way spreadsheet programs exchange them: the cells of a row separated
// by tabs, the rows by line breaks, and a cell that holds a tab or a line break (or begins with a quote)
// between quotes, each quote in it doubled.

// The text for a block of cells, row by row; no line break after the last row.
QString clipboardTextOfCells(const QList<QStringList>& rows);

// The block of cells in a text, row by row. A line break ends a row ("\r\n", "\n" and "\r" alike); one at
// the very end starts no further row, so a text with no tab and no line break is one cell, and an empty
// text no cell at all. Quotes are read as quoting only where they enclose a whole cell; elsewhere they are
// characters of the cell, as typed.
QList<QStringList> cellsOfClipboardText(const QString& text);

} // namespace platform
