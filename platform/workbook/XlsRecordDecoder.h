#pragma once

#include "platform/workbook/WorkbookReader.h"

#include <QByteArrayView>

#include <memory>

namespace platform {

// Turns the records of one worksheet's reading (XlsRecords.h), frame by frame as they arrive, into the
// worksheet: the program's side of what writeWorksheetRecords (XlsRecordWriting.h) writes.
class XlsRecordDecoder {
public:
    XlsRecordDecoder();
    ~XlsRecordDecoder();
    XlsRecordDecoder(const XlsRecordDecoder&) = delete;
    XlsRecordDecoder& operator=(const XlsRecordDecoder&) = delete;

    // Takes one frame's records. Fails, and wants no more frames, once the records told a failure or are
    // damaged; frames after the last record are passed over.
    [[nodiscard]] Result<> take(QByteArrayView frame);

    // The worksheet, once the records came to their end; otherwise the failure they told, or NotAWorkbook.
    [[nodiscard]] Result<WorksheetRead> finish();

private:
    class Records;
    std::unique_ptr<Records> records_;
};

} // namespace platform
