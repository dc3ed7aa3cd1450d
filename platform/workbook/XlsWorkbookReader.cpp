// The reading of .xls workbooks through the reader program. FreeXL crashes on some damaged files, so it runs
// in a reader program of its own (xls_reader_main.cpp): the reader reads one worksheet and writes it and every
// cell with a value down a pipe, in the records of XlsRecords.h, which XlsRecordDecoder turns into a worksheet
// as they arrive. A reader that dies, or has not finished by its deadline, leaves a file that could not be
// read, and the import says so instead of the program ending or waiting for ever.
#include "platform/workbook/XlsWorkbookReader.h"
#include "platform/workbook/ReaderProgram.h"
#include "platform/workbook/XlsRecordDecoder.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr const char* kReaderName = "contest-draw-xls-reader";

// The reader program beside this program, where the build puts both and whence they ship together; empty
// where there is none. Nothing else is looked at: a copy of the program runs the reader it was copied with.
QString readerProgram() {
    if (!QCoreApplication::instance())
        return {};
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kReaderName)));
    return beside.isFile() && beside.isExecutable() ? beside.filePath() : QString();
}

class XlsWorkbookReader final : public WorkbookReader {
public:
    XlsWorkbookReader(QString program, std::chrono::milliseconds deadline)
        : program_(std::move(program)), deadline_(deadline) {}

    Result<WorksheetRead> read(const QString& path, int worksheet) const override {
        if (!QFileInfo(path).isFile())
            return FailureCode::FileMissing;
        // An .xlsx workbook is a zip archive: its own words, not a damaged file's.
        if (QFile file(path); file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("PK\x03\x04"))
            return FailureCode::XlsxWorkbook;

        const QString reader = program_.isEmpty() ? readerProgram() : program_;
        if (reader.isEmpty())
            return Failure{FailureCode::ReaderMissing, QString::fromLatin1(kReaderName)};
        // A failure the records told stops the run and is its failure; a reader that did not finish may have
        // crashed on the file, and what it sent proves nothing.
        XlsRecordDecoder decoder;
        const Result<> run = runReaderProgram(
            reader, {path, QString::number(worksheet)},
            [&decoder](QByteArrayView frame) { return decoder.take(frame); }, deadline_);
        if (!run)
            return run.failure();
        return decoder.finish();
    }

private:
    QString program_;
    std::chrono::milliseconds deadline_;
};

} // namespace

std::shared_ptr<const WorkbookReader> xlsWorkbookReader() {
    static const auto reader = std::make_shared<const XlsWorkbookReader>(QString(), kXlsReaderDeadline);
    return reader;
}

std::shared_ptr<const WorkbookReader> xlsWorkbookReader(const QString& program, std::chrono::milliseconds deadline) {
    return std::make_shared<const XlsWorkbookReader>(program, deadline);
}

} // namespace platform
