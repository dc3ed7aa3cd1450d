#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The child's end of the pipe: records gathered into frames, each sent whole, so this process can take a
// frame apart while the child goes on with the next one. A record never spans two frames.
class FrameWriter {
public:
    explicit FrameWriter(int fd);

    // Makes room for a record of `size` bytes, sending the frame gathered so far when it would not fit.
    void beginRecord(std::size_t size);
    template <typename T> void put(T value) { bytes(&value, sizeof value); }
    // Within the room made by beginRecord.
    void bytes(const void* data, std::size_t size);
    // Sends what is gathered; the reader sees the end once the child has ended.
    void flush();
    // False once a write to the pipe failed; everything after that is dropped.
    bool ok() const { return ok_; }

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Takes the frames a FrameWriter sends, one after another, until the writer's end closes: true when the end
// came between two frames and `receive` took every frame (it returns false to stop).
[[nodiscard]] bool receiveFrames(int fd, const std::function<bool(QByteArrayView frame)>& receive);

// How a run in a child process ended.
struct ChildProcessRun {
    // The child sent all its frames and ended with exit code 0, and `receive` took every frame. A child that
    // crashed, was killed or gave up leaves it false, and the frames taken before that prove nothing.
    bool completed = false;
    // Why no child could be run at all (no pipe, no process); empty otherwise.
    QString failure;
};

// Runs `work` in a child process forked from this one, so a fault in the code it calls (a library that
// crashes on a damaged file) ends the child, never this process. `work` writes frames through the writer it
// is given and returns whether it succeeded; the child then ends without running this process's exit
// handlers. Here, `receive` takes each frame as it arrives and returns false to stop (the child is then
// ended). The call returns when the child has ended. Meant for work that calls a C library on one file: the
// child inherits one thread only, so `work` must not wait on another thread.
[[nodiscard]] ChildProcessRun runInChildProcess(const std::function<bool(FrameWriter&)>& work,
                                                const std::function<bool(QByteArrayView frame)>& receive);

} // namespace platform
