#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The contestants box holds one name per line; its text, as the save and the load see it, joins the lines
// with CR LF.

// The text of a multi-line box, its lines joined by CR LF.
QString multiLineText(const QPlainTextEdit* box);
// Fills a multi-line box from a text whose lines are joined by CR LF.
void setMultiLineText(QPlainTextEdit* box, const QString& text);

// The names of a contestant text: the text cut at every CR LF, in their order, each kept with its blanks.
// A blank line gives an empty name; a CR LF at the very end of the text gives none.
QStringList contestantPieces(const QString& text);
