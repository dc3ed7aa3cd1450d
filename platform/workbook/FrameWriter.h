#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace platform {

// The writing end of a pipe of frames: records gathered into frames of up to 256 KB, each sent whole as its
// length (u32) and its bytes, so the reader can take a frame apart while the writer goes on with the next.
// A record never spans two frames. Plain C++, for the reader program that links no Qt.
class FrameWriter {
public:
    explicit FrameWriter(int fd);

    // Makes room for a record of `size` bytes, sending the frame gathered so far when it would not fit.
    void beginRecord(std::size_t size);
    template <typename T> void put(T value) { bytes(&value, sizeof value); }
    // Within the room made by beginRecord (what would not fit is dropped). Inline: a record is put a few
    // bytes at a time, several fields for each of a sheet's cells.
    void bytes(const void* data, std::size_t size) {
        const std::size_t fits = std::min(size, capacity_ - used_);
        std::memcpy(buffer_.get() + used_, data, fits);
        used_ += fits;
    }
    // Sends what is gathered; the reader sees the end once the writer's end is closed.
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

} // namespace platform
