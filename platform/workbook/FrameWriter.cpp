/*
 * Gathers records in one buffer and sends it as a frame when the next record would not fit. The
 * last frame goes out only through an explicit flush().
 */
#include "platform/workbook/FrameWriter.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kFrameSize = 1 << 18;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A write may take only part of the data, so the loop continues with the rest.
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

FrameWriter::FrameWriter(int fd) : fd_(fd), buffer_(new char[kFrameSize]), capacity_(kFrameSize) {}

void FrameWriter::beginRecord(std::size_t size) {
    if (used_ + size <= capacity_)
        return;
    flush();
    // The flush left the buffer empty, so nothing needs copying into the larger one.
    if (size > capacity_) {
        buffer_.reset(new char[size]);
        capacity_ = size;
    }
}

void FrameWriter::flush() {
    if (used_ == 0)
        return;
    const auto length = static_cast<std::uint32_t>(used_);
    ok_ = ok_ && writeAll(fd_, reinterpret_cast<const char*>(&length), sizeof length) &&
          writeAll(fd_, buffer_.get(), used_);
    // Reset even after a failed write, so later records still find room.
    used_ = 0;
}

} // namespace platform
