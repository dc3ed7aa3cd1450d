// Peak memory of a picture save given a huge file, as when the operator picks a video instead of a picture:
// the copy of a 256 MiB file (or the size given, in MiB) over banner.jpg, beside a process that starts the
// same way and copies nothing. Each figure is the peak resident set (VmHWM) of a process of its own.
//   bench_picture_copy [MiB]
#include "bench/BenchReport.h"
#include "bench/PeakMemory.h"
#include "core/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// One MiB of the source: bytes that differ from block to block, so a copy that loses or repeats a piece
// shows in the comparison.
QByteArray block(qint64 index) {
    QByteArray bytes(kMiB, '\0');
    for (qint64 i = 0; i < kMiB; ++i)
        bytes[i] = static_cast<char>((i * 31 + index * 7) % 251);
    return bytes;
}

bool writeSource(const QString& path, qint64 mib) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 i = 0; i < mib; ++i)
        if (file.write(block(i)) != kMiB)
            return false;
    return true;
}

// Whether the copy holds the source's bytes, read back a block at a time.
bool copyIsExact(const QString& path, qint64 mib) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != mib * kMiB)
        return false;
    for (qint64 i = 0; i < mib; ++i)
        if (file.read(kMiB) != block(i))
            return false;
    return true;
}

// Runs this program again in `mode` in `folder` and reads the peak it reports, in MiB; negative on failure.
double measure(const QString& mode, const QString& folder) {
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the measuring process failed\n", qPrintable(mode));
        return -1;
    }
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--child")) {
        if (arguments[2] == QStringLiteral("copy") &&
            !copyFileReplacing(QStringLiteral("source.bin"), QStringLiteral("banner.jpg")))
            return 1;
        std::printf("%lld\n", peakResidentKb());
        return 0;
    }

    const qint64 mib = arguments.size() > 1 ? arguments[1].toLongLong() : 256;
    QTemporaryDir work;
    const QDir folder(work.path());
    if (!work.isValid() || mib <= 0 || !writeSource(folder.filePath(QStringLiteral("source.bin")), mib))
        return 2;

    const double copying = measure(QStringLiteral("copy"), work.path());
    const double idle = measure(QStringLiteral("idle"), work.path());
    if (copying < 0 || idle < 0)
        return 1;
    const QByteArray figure = QStringLiteral("peak memory of a picture save copying %1 MiB").arg(mib).toUtf8();
    reportFigure(figure.constData(), copying, "the same process copying nothing", idle,
                 "within 16 MiB of the reference, whatever the file's size", "MiB");
    if (!copyIsExact(folder.filePath(QStringLiteral("banner.jpg")), mib)) {
        std::printf("wrong result: banner.jpg is not a copy of the source\n");
        return 1;
    }
    return 0;
}
