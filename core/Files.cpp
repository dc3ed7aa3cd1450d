#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

QString 程序目录() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString 当前目录() {
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString joinPath(const QString& directory, const QString& fileName) {
    if (directory.endsWith(QDir::separator()))
        return directory + fileName;
    return directory + QDir::separator() + fileName;
}

QString 设置文件路径() {
    return joinPath(程序目录(), QStringLiteral("font.ini"));
}

QString 标题图片路径() {
    return joinPath(程序目录(), QStringLiteral("banner.jpg"));
}

QString 封面图片路径() {
    return joinPath(程序目录(), QStringLiteral("screen.jpg"));
}

QString 数据库路径() {
    return joinPath(当前目录(), QStringLiteral("data.mdb"));
}

QString 导入模板路径() {
    return joinPath(当前目录(), QStringLiteral("题库.xls"));
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

CopyResult copyFileReplacing(const QString& source, const QString& destination) {
    QFile in(source);
    // Unbuffered: each piece goes straight from the file into the copy's own buffer.
    if (source.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return CopyResult::SourceNotRead;
    return copyFileReplacing(in, destination);
}

CopyResult copyFileReplacing(QIODevice& source, const QString& destination) {
    if (!source.isReadable())
        return CopyResult::SourceNotRead;
    // A return before the commit discards the temporary file and leaves the old destination as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return CopyResult::DestinationNotWritten;
    QByteArray piece(kCopyPieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = source.read(piece.data(), piece.size());
        if (count < 0)
            return CopyResult::SourceNotRead;
        if (count == 0)
            break;
        if (out.write(piece.constData(), count) != count)
            return CopyResult::DestinationNotWritten;
    }
    return out.commit() ? CopyResult::Copied : CopyResult::DestinationNotWritten;
}
