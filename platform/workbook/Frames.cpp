#include "ChildProcess.h"

#include <QByteArray>

#include <cerrno>
#include <unistd.h>

// The receiving end of the frames a FrameWriter sends. Apart from runReaderProgram (ChildProcess.cpp), so a
// fuzz target can link a runner of its own.
namespace platform {

namespace {

// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool readExactly(int fd, char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, into, size);
        if (got > 0) {
            into += got;
            size -= static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

bool receiveFrames(int fd, const std::function<bool(QByteArrayView)>& receive) {
    QByteArray frame;
    for (;;) {
        std::uint32_t length = 0;
        const ssize_t got = ::read(fd, &length, sizeof length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            return true;
        if (got < 0 || (static_cast<std::size_t>(got) < sizeof length &&
                        !readExactly(fd, reinterpret_cast<char*>(&length) + got, sizeof length - got)))
            return false;
        frame.resize(static_cast<qsizetype>(length));
        if (!readExactly(fd, frame.data(), length) || !receive(frame))
            return false;
    }
}

} // namespace platform
