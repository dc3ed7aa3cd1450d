/*
 * Carries records over a pipe as frames, each a 32-bit length in the machine's byte order followed
 * by that many bytes. The writer gathers records in a buffer and sends it when the next one would
 * not fit, or on flush, which the last frame needs. The reader takes in a whole frame before
 * handing it on.
 */
#include "ChildProcess.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// The frames between a reading child and this process. Apart from runInChildProcess (ChildProcess.cpp), so a
// fuzz target can link a runner of its own.
namespace platform {

namespace {

constexpr std::size_t kFrameSize = 1 << 18;

bool writeAll(int fd, const char* data, std::size_t size) {
    // One write may take only part of the data, so the loop goes on from where it stopped.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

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
        // Only here, before the first byte of a length, is the end of the pipe a proper end; later
        // it means a frame was cut off.
        if (got == 0)
            return true;
        if (got < 0 || (static_cast<std::size_t>(got) < sizeof length &&
                        !readExactly(fd, reinterpret_cast<char*>(&length) + got, sizeof length - got)))
            return false;
        frame.resize(static_cast<qsizetype>(length));
        // The same buffer serves each frame, so receive must copy what it wants to keep.
        if (!readExactly(fd, frame.data(), length) || !receive(frame))
            return false;
    }
}

FrameWriter::FrameWriter(int fd) : fd_(fd), buffer_(new char[kFrameSize]), capacity_(kFrameSize) {}

void FrameWriter::beginRecord(std::size_t size) {
    if (used_ + size <= capacity_)
        return;
    flush();
    // The buffer is empty after the flush, so it can be replaced without copying.
    if (size > capacity_) {
        buffer_.reset(new char[size]);
        capacity_ = size;
    }
}

void FrameWriter::bytes(const void* data, std::size_t size) {
    std::memcpy(buffer_.get() + used_, data, std::min(size, capacity_ - used_));
    used_ += std::min(size, capacity_ - used_);
}

void FrameWriter::flush() {
    if (used_ == 0)
        return;
    const auto length = static_cast<std::uint32_t>(used_);
    // After one failed write nothing more is sent, so a cut-off frame is never followed by the
    // bytes of another.
    ok_ = ok_ && writeAll(fd_, reinterpret_cast<const char*>(&length), sizeof length) &&
          writeAll(fd_, buffer_.get(), used_);
    used_ = 0;
}

} // namespace platform
