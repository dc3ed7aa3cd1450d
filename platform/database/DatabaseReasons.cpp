/*
 * Turns an engine message into text for the operator: the two patterns that carry a name are tried
 * first, then a table of fixed messages, and a message that matches neither is passed on behind a
 * short prefix.
 */
#include "DatabaseReasons.h"

#include <QRegularExpression>

namespace platform {

QString reasonForOperator(const QString& engineMessage) {
    const QString message = engineMessage.trimmed();
    // The optional main. stays outside the capture, so "no such table: main.分数" names just 分数.
    static const QRegularExpression missingTable(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
    static const QRegularExpression missingField(QStringLiteral("^no such column: (.+)$"));
    if (const QRegularExpressionMatch m = missingTable.match(message); m.hasMatch())
        return QStringLiteral("数据库中缺少表“%1”。").arg(m.captured(1));
    if (const QRegularExpressionMatch m = missingField.match(message); m.hasMatch())
        return QStringLiteral("数据库中缺少字段“%1”。").arg(m.captured(1));

    struct Known {
        const char* engine;
        const char* operatorText;
    };
    static const Known known[] = {
        {"database is locked", "数据库文件正被其他程序锁定（其他程序正在写入该文件）。"},
        {"database table is locked", "数据库文件正被其他程序锁定（其他程序正在写入该文件）。"},
        {"attempt to write a readonly database", "数据库文件是只读的，修改无法保存。"},
        {"file is not a database", "该文件不是数据库文件，或已损坏。"},
        {"database disk image is malformed", "数据库文件已损坏。"},
        {"disk I/O error", "读写数据库文件时出错。"},
        {"database or disk is full", "磁盘已满，修改无法保存。"},
        {"unable to open database file", "无法读写数据库文件或它所在的文件夹。"},
        {"the connection is not open", "数据库文件没有打开。"},
    };
    // The whole trimmed message must match, apart from case; one with extra words around a known
    // phrase falls through to the last return.
    for (const Known& k : known)
        if (message.compare(QLatin1String(k.engine), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(k.operatorText);
    return QStringLiteral("数据库报告：") + message;
}

} // namespace platform
