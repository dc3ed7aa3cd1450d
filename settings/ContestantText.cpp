/*
 * Translates between the LF line ends of the edit box and CR LF text, which it also cuts into
 * names.
 */
#include "settings/ContestantText.h"

#include <QPlainTextEdit>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}

QString multiLineText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), kLineBreak);
    return text;
}

void setMultiLineText(QPlainTextEdit* box, const QString& text) {
    QString lines = text;
    lines.replace(kLineBreak, QStringLiteral("\n"));
    box->setPlainText(lines);
}

QStringList contestantPieces(const QString& text) {
    QStringList pieces = text.split(kLineBreak);
    // "A\r\nB\r\n" splits into A, B and an empty piece, dropped here; an empty text still yields
    // one empty name.
    if (text.endsWith(kLineBreak))
        pieces.removeLast();
    return pieces;
}
