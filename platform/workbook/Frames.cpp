#include "ChildProcess.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

// The receiving end of the frames a FrameWriter sends. Apart from runReaderProgram (ChildProcess.cpp), so a
// fuzz target can link a runner of its own.
namespace platform {

namespace {

// Waits until `fd` can be read or the deadline passes; false at the deadline.
bool readable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true; // the read that follows tells what is wrong
    }
}

enum class Read { Done, End, Failed, TimedOut };

// Reads exactly `size` bytes.
Read readExactly(int fd, char* into, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        if (!readable(fd, deadline))
            return Read::TimedOut;
        const ssize_t got = ::read(fd, into, size);
        if (got > 0) {
            into += got;
            size -= static_cast<std::size_t>(got);
        } else if (got == 0) {
            return Read::End;
        } else if (errno != EINTR && errno != EAGAIN) {
            return Read::Failed;
        }
    }
    return Read::Done;
}

} // namespace

FramesEnd receiveFrames(int fd, const std::function<bool(QByteArrayView)>& receive,
                        std::chrono::steady_clock::time_point deadline) {
    QByteArray frame;
    for (;;) {
        std::uint32_t length = 0;
        if (!readable(fd, deadline))
            return FramesEnd::TimedOut;
        const ssize_t got = ::read(fd, &length, sizeof length);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 0)
            return FramesEnd::Complete;
        if (got < 0)
            return FramesEnd::Broken;
        if (static_cast<std::size_t>(got) < sizeof length) {
            const Read rest = readExactly(fd, reinterpret_cast<char*>(&length) + got, sizeof length - got, deadline);
            if (rest != Read::Done)
                return rest == Read::TimedOut ? FramesEnd::TimedOut : FramesEnd::Broken;
        }
        frame.resize(static_cast<qsizetype>(length));
        const Read body = readExactly(fd, frame.data(), length, deadline);
        if (body != Read::Done)
            return body == Read::TimedOut ? FramesEnd::TimedOut : FramesEnd::Broken;
        if (!receive(frame))
            return FramesEnd::Stopped;
    }
}

} // namespace platform
