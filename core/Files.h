#pragma once

#include "platform/failure/Result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The directory that holds the program file, without a trailing separator. Asked for afresh at every use.
QString 程序目录();

// The process's current working directory, without a trailing separator. Asked for afresh at every use.
QString 当前目录();

// Joins a directory and a file name with the system's separator.
QString joinPath(const QString& directory, const QString& fileName);

// The paths of the files the program keeps, each built anew from its directory at every call.
QString 设置文件路径(); // font.ini beside the program
QString 标题图片路径(); // banner.jpg beside the program
QString 封面图片路径(); // screen.jpg beside the program
QString 数据库路径();   // data.mdb in the current directory
QString 导入模板路径(); // 题库.xls in the current directory

// All bytes of a file; empty when it is missing or cannot be read.
QByteArray readWholeFile(const QString& path);

// Makes the file at `path` hold exactly `bytes`, creating it when it is missing. The bytes go to a temporary
// file that is renamed over the old one, so on failure the old file stays whole. The folder must exist.
// FileNotWritten when it fails.
platform::Result<> writeWholeFile(const QString& path, const QByteArray& bytes);

// How much a copy reads and writes at a time: a file of any size costs no more memory than this.
inline constexpr qint64 kCopyPieceSize = 64 * 1024;

// Makes `destination` a byte-for-byte copy of `source`, replacing a file of that name. The bytes go a piece
// at a time into a temporary file beside it, which is then renamed over the old one, so on any failure the
// old destination stays whole. A failure names the side that failed: FileNotRead with the source (it could
// not be opened, or a read of it failed on the way), FileNotWritten with the destination (the copy could not
// be written beside it or put in its place).
platform::Result<> copyFileReplacing(const QString& source, const QString& destination);

// The same from a device open for reading, from its position to its end; FileNotRead names no file.
platform::Result<> copyFileReplacing(QIODevice& source, const QString& destination);
