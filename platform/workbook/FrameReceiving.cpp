#include "platform/workbook/FrameReceiving.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

// The receiving end of the frames a FrameWriter sends: from the reader program (ReaderProgram.cpp), or from a
// reading on a thread of this process (the fuzz target's).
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

// A read that came short of its bytes.
FailureCode cutShort(Read read) {
    return read == Read::TimedOut ? FailureCode::ReaderPastDeadline : FailureCode::NotAWorkbook;
}

} // namespace

Result<> receiveFrames(int fd, const FrameReceiver& receive, std::chrono::steady_clock::time_point deadline) {
    QByteArray frame;
    for (;;) {
        std::uint32_t length = 0;
        if (!readable(fd, deadline))
            return FailureCode::ReaderPastDeadline;
        const ssize_t got = ::read(fd, &length, sizeof length);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 0)
            return {};
        if (got < 0)
            return FailureCode::NotAWorkbook;
        if (static_cast<std::size_t>(got) < sizeof length) {
            const Read rest = readExactly(fd, reinterpret_cast<char*>(&length) + got,
                                          sizeof length - static_cast<std::size_t>(got), deadline);
            if (rest != Read::Done)
                return cutShort(rest);
        }
        frame.resize(static_cast<qsizetype>(length));
        const Read body = readExactly(fd, frame.data(), length, deadline);
        if (body != Read::Done)
            return cutShort(body);
        if (Result<> taken = receive(frame); !taken)
            return taken;
    }
}

} // namespace platform
