#pragma once

#include "platform/failure/Result.h"

#include <QByteArrayView>

#include <chrono>
#include <functional>

namespace platform {

// What takes each frame: a failure stops the taking.
using FrameReceiver = std::function<Result<>(QByteArrayView frame)>;

// Takes the frames a FrameWriter sends, one after another, until the writer's end closes or `deadline` (on
// the steady clock) passes. Succeeds when the end came between two frames and `receive` took every frame;
// otherwise fails with the failure `receive` gave, with ReaderPastDeadline (no detail) at the deadline, or
// with NotAWorkbook for frames that broke off.
[[nodiscard]] Result<> receiveFrames(int fd, const FrameReceiver& receive,
                                     std::chrono::steady_clock::time_point deadline);

} // namespace platform
