// The reader program's work run on a thread of this process instead, for the fuzz target that follows
// FreeXL's reading with coverage: a fault then ends the fuzzer, which records the input. The records go
// through a pipe and are decoded as the program decodes the reader program's. The program's reader looks
// for a missing file and an .xlsx archive before it starts the reader program; here every input is read.
#include "fuzz/FuzzedReader.h"
#include "platform/workbook/FrameReceiving.h"
#include "platform/workbook/XlsRecordDecoder.h"
#include "platform/workbook/XlsRecordWriting.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::FailureCode;
using platform::Result;

class InThreadReader final : public platform::WorkbookReader {
public:
    // The deadline is left to libFuzzer's own timeout: a thread cannot be ended as a process can.
    Result<platform::WorksheetRead> read(const QString& path, int worksheet) const override {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return platform::Failure{FailureCode::ReaderNotStarted, QString::number(errno)};
        const QByteArray name = QFile::encodeName(path);
        bool written = false;
        std::thread worker([&] {
            platform::FrameWriter writer(ends[1]);
            platform::writeWorksheetRecords(name.constData(), static_cast<unsigned int>(worksheet), writer);
            writer.flush();
            written = writer.ok();
            ::close(ends[1]);
        });
        // Once the decoder has refused the records, the rest is drained so that the worker can end.
        platform::XlsRecordDecoder decoder;
        Result<> decoded;
        const Result<> received = platform::receiveFrames(
            ends[0],
            [&](QByteArrayView frame) -> Result<> {
                if (decoded)
                    decoded = decoder.take(frame);
                return {};
            },
            std::chrono::steady_clock::time_point::max());
        worker.join();
        ::close(ends[0]);
        if (!decoded)
            return decoded.failure();
        if (!received || !written)
            return FailureCode::NotAWorkbook;
        return decoder.finish();
    }
};

} // namespace

std::shared_ptr<const platform::WorkbookReader> fuzzedReader() {
    static const auto reader = std::make_shared<const InThreadReader>();
    return reader;
}
