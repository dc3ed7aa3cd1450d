#include "core/IniFile.h"

#include "core/Files.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

#include <optional>

namespace {

// The file's lines, and how its text is stored, so that a rewrite stores it the same way.
struct IniLines {
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool endsWithLineEnd = true;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;
};

// The file's text. A byte-order mark tells the encoding (an editor may save UTF-16); without one the text is
// UTF-8, and a file that is not (a line of another code page, or no text at all) is taken byte for byte, so
// that its keys are still found and a rewrite gives back every byte it does not change.
QString decode(const QByteArray& bytes, IniLines& ini) {
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        ini.encoding = *marked;
        ini.byteOrderMark = true;
        QStringDecoder decoder(*marked); // skips the mark
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    ini.encoding = QStringConverter::Latin1;
    return QString::fromLatin1(bytes);
}

QByteArray encode(const QString& text, const IniLines& ini) {
    QStringEncoder encoder(ini.encoding,
                           ini.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

IniLines splitLines(const QByteArray& bytes) {
    IniLines ini;
    const QString text = decode(bytes, ini);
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

platform::Result<> writeIniValue(const QString& path, const QString& section, const QString& key,
                                 const QString& value) {
    return writeIniValues(path, section, {{.key = key, .value = value}});
}

platform::Result<> writeIniValues(const QString& path, const QString& section, const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries) {
        if (entry.value.contains(QLatin1Char('\n')) || entry.value.contains(QLatin1Char('\r')))
            return {platform::FailureCode::LineBreakInValue, entry.key};
    }

    // A file that is there but cannot be read is left alone: rewritten from nothing, it would lose its
    // other keys.
    QFile existing(path);
    if (existing.exists() && !existing.open(QIODevice::ReadOnly))
        return {platform::FailureCode::FileNotRead, path};
    IniLines ini = splitLines(existing.isOpen() ? existing.readAll() : QByteArray());
    existing.close();
    QStringList& lines = ini.lines;
    for (const IniEntry& e : entries) {
        // A file taken byte for byte gets the value's UTF-8 bytes, beside lines that keep theirs.
        const QString value =
            ini.encoding == QStringConverter::Latin1 ? QString::fromLatin1(e.value.toUtf8()) : e.value;
        setValue(lines, section, e.key, value);
    }

    QString text = lines.join(ini.lineEnd);
    if (ini.endsWithLineEnd)
        text += ini.lineEnd;

    return writeWholeFile(path, encode(text, ini));
}
