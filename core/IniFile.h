#pragma once

#include "platform/failure/Result.h"

#include <QString>

#include <vector>

// Settings files of the ini kind: "[section]" lines and "key=value" lines beneath them. Section and key
// names match without regard to case; values are read with the blanks around them removed. The text is
// UTF-8, or UTF-16 when a byte-order mark says so; a rewrite keeps the file's encoding and mark, and in a
// file that is not UTF-8 it keeps every byte of the lines it does not change.

// The value of `key` in `section`; the empty text when the file, the section or the key is missing.
QString readIniValue(const QString& path, const QString& section, const QString& key);

// Sets `key` in `section` to `value`, creating the file, the section and the key when they are missing.
// Every other line of the file stays as it was. The file is replaced whole or not at all.
platform::Result<> writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

// One key and the value it is to hold.
struct IniEntry {
    QString key{};
    QString value{};
};

// Sets every key of `entries` in `section` in one rewrite of the file: after it the file holds all the new
// values or, when it fails, none of them. Missing keys are added in the order given; every other line stays
// as it was. A value holding a line break is refused (LineBreakInValue), since the file keeps one value per
// line; a file that is there but cannot be read is left alone (FileNotRead), and one that cannot be replaced
// stays as it was (FileNotWritten).
platform::Result<> writeIniValues(const QString& path, const QString& section, const std::vector<IniEntry>& entries);
