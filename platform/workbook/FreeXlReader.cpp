// The program's side of the reading of .xls workbooks. FreeXL crashes on some damaged files, so it runs in a
// reader program of its own (xls_reader_main.cpp): the reader reads one worksheet and writes it and every cell
// with a value down a pipe, in the records of XlsRecords.h; this process turns them into a worksheet as they
// arrive. A reader that dies, or has not finished by its deadline, leaves a file that could not be read, and
// the import says so instead of the program ending or waiting for ever.
#include "ChildProcess.h"
#include "WorkbookReader.h"
#include "XlsRecords.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

using namespace xls;

// A whole number without decimals ("30", "-7"), any other with at most 15 significant digits, the precision a
// spreadsheet shows: the sum 0.1 + 0.2, stored as 0.30000000000000004, is "0.3".
QString numberText(double value) {
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

// The texts of a sheet's cells. Some writers store whole numbers as integers, others as doubles: both
// end up alike. Small whole numbers recur in every row of a question sheet (time limits, points, drawn
// flags), so their texts are made once and shared.
class CellTexts {
public:
    QString ofInteger(std::int32_t number) { return whole(number); }
    QString ofDouble(double number) {
        if (number == std::trunc(number) && number >= 0 && number < kShared)
            return whole(static_cast<int>(number));
        return numberText(number);
    }

private:
    static constexpr int kShared = 1024;

    QString whole(std::int32_t number) {
        if (number < 0 || number >= kShared)
            return QString::number(number);
        QString& text = shared_[static_cast<std::size_t>(number)];
        if (text.isNull())
            text = QString::number(number);
        return text;
    }

    std::vector<QString> shared_ = std::vector<QString>(kShared);
};

// Reads the records one field at a time; a read past the end fails and leaves `ok` false for good.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : bytes_(bytes) {}

    template <typename T> std::optional<T> get() {
        if (!ok_ || bytes_.size() - at_ < static_cast<qsizetype>(sizeof(T))) {
            ok_ = false;
            return std::nullopt;
        }
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += static_cast<qsizetype>(sizeof value);
        return value;
    }
    // A text of `length` UTF-8 bytes; a byte sequence that is no UTF-8 reads as the replacement character.
    std::optional<QString> text(std::uint32_t length) {
        if (!ok_ || static_cast<std::uint64_t>(bytes_.size() - at_) < length) {
            ok_ = false;
            return std::nullopt;
        }
        QString value = QString::fromUtf8(bytes_.data() + at_, static_cast<qsizetype>(length));
        at_ += static_cast<qsizetype>(length);
        return value;
    }
    std::optional<QString> text() {
        const auto length = get<std::uint32_t>();
        return length ? text(*length) : std::nullopt;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ >= bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// One worksheet as its cells arrive, row by row in order: each row is gathered in `scratch` and kept only as
// far as its last cell with a value, so a wide declared extent costs no memory in the rows that do not reach
// it, and rows after the last one with a value are never made.
class SheetBuilder {
public:
    SheetBuilder(QString name, std::uint16_t columns) : name_(std::move(name)), scratch_(columns) {}

    // False for a cell outside the declared extent or out of order.
    bool add(std::uint32_t row, std::uint16_t column, QString text) {
        if (column >= scratch_.size() || (started_ && (row < row_ || (row == row_ && column < nextColumn_))))
            return false;
        if (started_ && row != row_)
            finishRow();
        started_ = true;
        row_ = row;
        nextColumn_ = column + 1;
        if (!text.isEmpty())
            filled_ = std::max<std::size_t>(filled_, nextColumn_);
        scratch_[column] = std::move(text);
        return true;
    }

    std::shared_ptr<const Worksheet> finish() {
        if (started_)
            finishRow();
        return std::make_shared<const Worksheet>(std::move(name_), std::move(cells_), std::move(rows_));
    }

private:
    void finishRow() {
        if (filled_ > 0) {
            rows_.resize(static_cast<std::size_t>(row_) + 1);
            rows_[row_] = {cells_.size(), filled_};
            cells_.insert(cells_.end(), std::make_move_iterator(scratch_.begin()),
                          std::make_move_iterator(scratch_.begin() + static_cast<std::ptrdiff_t>(filled_)));
        }
        std::fill(scratch_.begin(), scratch_.end(), QString());
        filled_ = 0;
    }

    QString name_;
    std::vector<QString> scratch_;
    std::vector<QString> cells_;
    std::vector<Worksheet::Row> rows_;
    bool started_ = false;
    std::uint32_t row_ = 0;
    std::size_t nextColumn_ = 0;
    std::size_t filled_ = 0;
};

constexpr auto kDamaged = "文件已损坏，或不是Excel 97-2003工作簿（.xls）。";
constexpr auto kXlsx = "这是Excel 2007或更新版本的.xlsx工作簿，本软件只能读取Excel 97-2003工作簿（.xls）。"
                       "请在Excel中打开它，用“另存为”选择“Excel 97-2003 工作簿 (*.xls)”保存后再导入。";

// The reason a failure record gives, in the words the error text uses.
QString failureText(RecordReader& in) {
    const auto reason = in.get<Reason>();
    const auto sheet = in.get<std::uint32_t>();
    const auto row = in.get<std::uint32_t>();
    const auto column = in.get<std::uint16_t>();
    if (!in.ok())
        return QString::fromUtf8(kDamaged);
    const QString sheetLabel = QStringLiteral("工作表%1").arg(static_cast<qulonglong>(*sheet) + 1);
    switch (*reason) {
    case Reason::Password:
        return QStringLiteral("文件受密码保护。");
    case Reason::NoSheets:
        return QStringLiteral("读不出其中的工作表。");
    case Reason::SheetUnreadable:
        return sheetLabel + QStringLiteral("无法读取。");
    case Reason::CellUnreadable: {
        const CellPosition cell{static_cast<int>(*row) + 1, static_cast<int>(*column) + 1};
        return sheetLabel + QStringLiteral("的单元格%1无法读取。").arg(cellAddress(cell));
    }
    case Reason::NoWorkingCopy:
        return sheetLabel + QStringLiteral("无法读取：读取程序无法在内存中存放它的副本。");
    case Reason::Unopened:
        break;
    }
    return QString::fromUtf8(kDamaged);
}

// Takes the records frame by frame into a worksheet, as they arrive.
class RecordDecoder {
public:
    // False when no more frames are wanted: a failure was told or the records are damaged.
    bool take(QByteArrayView frame) {
        RecordReader in(frame);
        while (!finished_ && !in.atEnd()) {
            if (!record(in))
                fail(QString::fromUtf8(kDamaged));
        }
        return done_ || !finished_;
    }

    // The worksheet, or why there is none: empty when the records came to their end.
    QString error() const {
        return done_ && worksheet_ ? QString() : error_.isEmpty() ? QString::fromUtf8(kDamaged) : error_;
    }
    std::shared_ptr<const Worksheet> takeWorksheet() { return std::move(worksheet_); }
    int worksheetCount() const { return worksheetCount_; }

private:
    void fail(const QString& reason) {
        error_ = reason;
        finished_ = true;
    }

    // One record; false when it is damaged.
    bool record(RecordReader& in) {
        const auto tag = in.get<Tag>();
        if (!tag)
            return false;
        switch (*tag) {
        case Tag::Done:
            if (sheet_)
                worksheet_ = sheet_->finish();
            sheet_.reset();
            done_ = finished_ = true;
            return true;
        case Tag::Failure:
            fail(failureText(in));
            return true;
        case Tag::Sheet: {
            const auto columns = in.get<std::uint16_t>();
            const auto count = in.get<std::uint32_t>();
            const auto nameLength = in.get<std::uint32_t>();
            if (!in.ok() || sheet_ || worksheet_ || *count == 0 ||
                *count > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
                return false;
            QString name;
            if (*nameLength != kNoName) {
                auto given = in.text(*nameLength);
                if (!given)
                    return false;
                name = std::move(*given);
            }
            worksheetCount_ = static_cast<int>(*count);
            sheet_.emplace(std::move(name), *columns);
            return true;
        }
        case Tag::Cell: {
            const auto row = in.get<std::uint32_t>();
            const auto column = in.get<std::uint16_t>();
            const auto kind = in.get<Kind>();
            if (!in.ok() || !sheet_)
                return false;
            std::optional<QString> text;
            switch (*kind) {
            case Kind::Integer:
                if (const auto number = in.get<std::int32_t>())
                    text = texts_.ofInteger(*number);
                break;
            case Kind::Double:
                if (const auto number = in.get<double>())
                    text = texts_.ofDouble(*number);
                break;
            case Kind::Text:
                text = in.text();
                break;
            case Kind::Other:
                text = QString();
                break;
            }
            return text && sheet_->add(*row, *column, std::move(*text));
        }
        }
        return false;
    }

    CellTexts texts_;
    std::optional<SheetBuilder> sheet_;
    std::shared_ptr<const Worksheet> worksheet_;
    int worksheetCount_ = 0;
    QString error_;
    bool finished_ = false;
    bool done_ = false;
};

constexpr const char* kReaderName = "contest-draw-xls-reader";

// The reader program: beside this program, where the build puts both; where this program runs from elsewhere
// (a test, a benchmark, a copy of the program), the one the build made.
QString readerProgram() {
    const QString name = QString::fromLatin1(kReaderName);
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        if (beside.isFile() && beside.isExecutable())
            return beside.filePath();
    }
    const QFileInfo built(QStringLiteral(CONTEST_XLS_READER));
    return built.isFile() && built.isExecutable() ? built.filePath() : QString();
}

class FreeXlReader final : public WorkbookReader {
public:
    FreeXlReader(QString program, std::chrono::milliseconds deadline)
        : program_(std::move(program)), deadline_(deadline) {}

    WorkbookReadResult read(const QString& path, int worksheet) const override {
        const QString prefix = unreadableWorkbookText(path);
        auto failure = [&prefix](const QString& reason) { return WorkbookReadResult{{}, 0, prefix + reason}; };
        if (!QFileInfo(path).isFile())
            return failure(QStringLiteral("文件不存在。"));
        // An .xlsx workbook is a zip archive: its own words, not a damaged file's.
        if (QFile file(path); file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("PK\x03\x04"))
            return failure(QString::fromUtf8(kXlsx));

        const QString reader = program_.isEmpty() ? readerProgram() : program_;
        if (reader.isEmpty())
            return failure(QStringLiteral("找不到读取程序%1。").arg(QString::fromLatin1(kReaderName)));
        RecordDecoder decoder;
        const ChildProcessRun run = runReaderProgram(
            reader, {path, QString::number(worksheet)},
            [&decoder](QByteArrayView frame) { return decoder.take(frame); }, deadline_);
        if (!run.failure.isEmpty())
            return failure(QStringLiteral("无法启动读取：%1").arg(run.failure));
        if (run.timedOut)
            return failure(QStringLiteral("文件在%1秒内没有读完，已停止读取。它可能过大或已损坏。")
                               .arg(QString::number(static_cast<double>(deadline_.count()) / 1000.0)));
        // The decoder's own reason first (a failure the reader told); a reader that did not finish may have
        // crashed on the file, and what it sent proves nothing.
        if (const QString reason = decoder.error(); !reason.isEmpty())
            return failure(reason);
        if (!run.completed)
            return failure(QString::fromUtf8(kDamaged));
        return WorkbookReadResult{decoder.takeWorksheet(), decoder.worksheetCount(), {}};
    }

private:
    QString program_;
    std::chrono::milliseconds deadline_;
};

} // namespace

std::shared_ptr<const WorkbookReader> xlsWorkbookReader() {
    static const auto reader = std::make_shared<const FreeXlReader>(QString(), std::chrono::seconds(30));
    return reader;
}

std::shared_ptr<const WorkbookReader> xlsWorkbookReader(const QString& program, std::chrono::milliseconds deadline) {
    return std::make_shared<const FreeXlReader>(program, deadline);
}

QString unreadableWorkbookText(const QString& path) {
    return QStringLiteral("无法作为Excel工作簿读取文件“%1”：").arg(path);
}

} // namespace platform
