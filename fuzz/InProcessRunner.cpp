// The reader program's work run on a thread of this process instead, for the fuzz target that follows
// FreeXL's reading with coverage: a fault then ends the fuzzer, which records the input. Linked in place of
// runReaderProgram from platform/workbook/ChildProcess.cpp (the library's member holding it is then never
// pulled in).
#include "XlsRecordWriting.h"
#include "workbook/ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

// The deadline is left to libFuzzer's own timeout: a thread cannot be ended as a process can.
ChildProcessRun runReaderProgram(const QString&, const QStringList& arguments,
                                 const std::function<bool(QByteArrayView frame)>& receive, std::chrono::milliseconds) {
    ChildProcessRun run;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        run.failure = QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }
    const QByteArray path = QFile::encodeName(arguments.value(0));
    const unsigned int worksheet = arguments.value(1).toUInt();
    bool done = false;
    std::thread worker([&] {
        FrameWriter writer(ends[1]);
        writeWorksheetRecords(path.constData(), worksheet, writer);
        writer.flush();
        done = writer.ok();
        ::close(ends[1]);
    });
    // Once `receive` has had enough, the rest is drained so the worker can end; the run is then incomplete.
    bool wanted = true;
    const FramesEnd end = receiveFrames(
        ends[0],
        [&](QByteArrayView frame) {
            wanted = wanted && receive(frame);
            return true;
        },
        std::chrono::steady_clock::time_point::max());
    worker.join();
    ::close(ends[0]);
    run.completed = end == FramesEnd::Complete && wanted && done;
    return run;
}

} // namespace platform
