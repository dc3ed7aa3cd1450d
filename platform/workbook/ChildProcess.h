#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Takes the frames a FrameWriter sends, one after another, until the writer's end closes: true when the end
// came between two frames and `receive` took every frame (it returns false to stop).
[[nodiscard]] bool receiveFrames(int fd, const std::function<bool(QByteArrayView frame)>& receive);

// How a run of a reader program ended.
struct ChildProcessRun {
    // The program sent all its frames and ended with exit code 0, and `receive` took every frame. A program
    // that crashed, was killed or gave up leaves it false, and the frames taken before that prove nothing.
    bool completed = false;
    // Why the program could not be run at all (no pipe, no program); empty otherwise.
    QString failure;
};

// Runs `program` with the arguments, in a process of its own, and takes the frames it writes to its standard
// output: `receive` takes each frame as it arrives and returns false to stop (the program is then ended).
// The call returns when the program has ended. A fault in the program (a library that crashes on a damaged
// file) ends that process, never this one; and a fresh process, unlike a forked copy of this one, shares no
// memory with it, so neither pays for the other's writes.
[[nodiscard]] ChildProcessRun runReaderProgram(const QString& program, const QStringList& arguments,
                                               const std::function<bool(QByteArrayView frame)>& receive);

} // namespace platform
