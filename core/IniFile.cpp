#include "IniFile.h"

#include "Files.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace {

struct IniLines {
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool endsWithLineEnd = true;
};

IniLines splitLines(const QByteArray& bytes) {
    IniLines ini;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.contains(QStringLiteral("\r\n")))
        ini.lineEnd = QStringLiteral("\r\n");
    if (text.isEmpty())
        return ini;
    ini.endsWithLineEnd = text.endsWith(QLatin1Char('\n'));
    ini.lines = text.split(QLatin1Char('\n'));
    if (ini.endsWithLineEnd)
        ini.lines.removeLast();
    for (QString& line : ini.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return ini;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing for a comment or any other line.
std::optional<QString> keyName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the "[section]" line, or -1.
qsizetype findSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// Index of the first line after the section's body (the next section line, or the end).
qsizetype sectionEnd(const QStringList& lines, qsizetype sectionLine) {
    qsizetype i = sectionLine + 1;
    while (i < lines.size() && !sectionName(lines[i]))
        ++i;
    return i;
}

qsizetype findKey(const QStringList& lines, qsizetype sectionLine, const QString& key) {
    const qsizetype end = sectionEnd(lines, sectionLine);
    for (qsizetype i = sectionLine + 1; i < end; ++i) {
        const auto name = keyName(lines[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

void setValue(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    const QString entry = key + QLatin1Char('=') + value;
    const qsizetype sectionLine = findSection(lines, section);
    if (sectionLine < 0) {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    } else if (const qsizetype keyLine = findKey(lines, sectionLine, key); keyLine >= 0) {
        // Keep the key as the file spells it; only the value changes.
        const QString& old = lines[keyLine];
        lines[keyLine] = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else {
        // After the section's last non-blank line, so blank lines between sections stay where they are.
        qsizetype insertAt = sectionEnd(lines, sectionLine);
        while (insertAt > sectionLine + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    }
}

} // namespace

QString readIniValue(const QString& path, const QString& section, const QString& key) {
    const IniLines ini = splitLines(readWholeFile(path));
    const qsizetype sectionLine = findSection(ini.lines, section);
    if (sectionLine < 0)
        return {};
    const qsizetype keyLine = findKey(ini.lines, sectionLine, key);
    if (keyLine < 0)
        return {};
    const QString& line = ini.lines[keyLine];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    return writeIniValues(path, section, {{.key = key, .value = value}});
}

bool writeIniValues(const QString& path, const QString& section, const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries) {
        if (entry.value.contains(QLatin1Char('\n')) || entry.value.contains(QLatin1Char('\r')))
            return false;
    }

    // A file that is there but cannot be read is left alone: rewritten from nothing, it would lose its
    // other keys.
    QFile existing(path);
    if (existing.exists() && !existing.open(QIODevice::ReadOnly))
        return false;
    IniLines ini = splitLines(existing.isOpen() ? existing.readAll() : QByteArray());
    existing.close();
    QStringList& lines = ini.lines;
    for (const IniEntry& e : entries)
        setValue(lines, section, e.key, e.value);

    QString text = lines.join(ini.lineEnd);
    if (ini.endsWithLineEnd)
        text += ini.lineEnd;

    return writeWholeFile(path, text.toUtf8());
}
