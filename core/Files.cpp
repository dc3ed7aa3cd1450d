/*
 * Builds the paths of the program's files and reads, writes and copies files whole. Settings and
 * pictures are found beside the program, the database and the import template in the working
 * directory. Writes and copies go through QSaveFile, so the destination changes only at a
 * successful commit.
 */
#include "core/Files.h"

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

// A root directory such as "C:\" already ends with the separator, and no second one is added.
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

// A change of working directory between two calls makes this name a different file.
QString 数据库路径() {
    return joinPath(当前目录(), QStringLiteral("data.mdb"));
}

QString 导入模板路径() {
    return joinPath(当前目录(), QStringLiteral("题库.xls"));
}

// An empty result does not tell a missing file from an empty one; a caller that must know has to
// open the file itself.
QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

platform::Result<> writeWholeFile(const QString& path, const QByteArray& bytes) {
    const platform::Failure notWritten{platform::FailureCode::FileNotWritten, path};
    QSaveFile file(path);
    // The tests run left to right, so a short write never reaches the commit and the old file
    // stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return notWritten;
    return {};
}

platform::Result<> copyFileReplacing(const QString& source, const QString& destination) {
    QFile in(source);
    // Unbuffered: each piece goes straight from the file into the copy's own buffer.
    if (source.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {platform::FailureCode::FileNotRead, source};
    // The device overload cannot name the source, so a read failure is given its path here; a
    // write failure already carries the destination.
    if (platform::Result<> copied = copyFileReplacing(in, destination); !copied) {
        if (copied.failure().code == platform::FailureCode::FileNotRead)
            return {platform::FailureCode::FileNotRead, source};
        return copied;
    }
    return {};
}

platform::Result<> copyFileReplacing(QIODevice& source, const QString& destination) {
    const platform::Failure notRead{platform::FailureCode::FileNotRead, {}};
    const platform::Failure notWritten{platform::FailureCode::FileNotWritten, destination};
    if (!source.isReadable())
        return notRead;
    // A return before the commit discards the temporary file and leaves the old destination as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return notWritten;
    QByteArray piece(kCopyPieceSize, Qt::Uninitialized);
    for (;;) {
        // A piece may come back shorter than asked; only the bytes counted are written, and the
        // loop goes on until a read gives 0.
        const qint64 count = source.read(piece.data(), piece.size());
        if (count < 0)
            return notRead;
        if (count == 0)
            break;
        if (out.write(piece.constData(), count) != count)
            return notWritten;
    }
    if (!out.commit())
        return notWritten;
    return {};
}
