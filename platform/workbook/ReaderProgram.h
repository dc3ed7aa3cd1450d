#pragma once

#include "platform/workbook/FrameReceiving.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace platform {

// Runs `program` with the arguments, in a process of its own, and takes the frames it writes to its standard
// output: `receive` takes each frame as it arrives, and a failure it gives stops the taking (the program is
// then ended). A program that has not ended `deadline` after its start is ended then. The call returns when
// the program has ended. A fault in the program (a library that crashes on a damaged file) ends that
// process, never this one; and a fresh process, unlike a forked copy of this one, shares no memory with it,
// so neither pays for the other's writes.
// Succeeds when the program sent all its frames and ended with exit code 0, and `receive` took every frame.
// Fails with ReaderNotStarted where the system would not run it, ReaderPastDeadline (the deadline in seconds)
// where it was ended at its deadline, the failure `receive` gave, or NotAWorkbook where it crashed, was
// killed or gave up: what it sent before that proves nothing.
[[nodiscard]] Result<> runReaderProgram(const QString& program, const QStringList& arguments,
                                        const FrameReceiver& receive, std::chrono::milliseconds deadline);

} // namespace platform
