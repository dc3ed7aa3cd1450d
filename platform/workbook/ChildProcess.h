#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace platform {

// How a reading of frames ended.
enum class FramesEnd { Complete, Broken, Stopped, TimedOut };

// Takes the frames a FrameWriter sends, one after another, until the writer's end closes or `deadline` (on
// the steady clock) passes: Complete when the end came between two frames and `receive` took every frame,
// Stopped when `receive` returned false, TimedOut at the deadline, Broken otherwise.
[[nodiscard]] FramesEnd receiveFrames(int fd, const std::function<bool(QByteArrayView frame)>& receive,
                                      std::chrono::steady_clock::time_point deadline);

// How a run of a reader program ended.
struct ChildProcessRun {
    // The program sent all its frames and ended with exit code 0, and `receive` took every frame. A program
    // that crashed, was killed or gave up leaves it false, and the frames taken before that prove nothing.
    bool completed = false;
    // The program had not finished by its deadline and was ended.
    bool timedOut = false;
    // Why the program could not be run at all (no pipe, no program); empty otherwise.
    QString failure;
};

// Runs `program` with the arguments, in a process of its own, and takes the frames it writes to its standard
// output: `receive` takes each frame as it arrives and returns false to stop (the program is then ended).
// A program that has not ended `deadline` after its start is ended then. The call returns when the program
// has ended. A fault in the program (a library that crashes on a damaged
// file) ends that process, never this one; and a fresh process, unlike a forked copy of this one, shares no
// memory with it, so neither pays for the other's writes.
[[nodiscard]] ChildProcessRun runReaderProgram(const QString& program, const QStringList& arguments,
                                               const std::function<bool(QByteArrayView frame)>& receive,
                                               std::chrono::milliseconds deadline);

} // namespace platform
