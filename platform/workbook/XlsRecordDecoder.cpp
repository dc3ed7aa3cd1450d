// The program's side of the reading of .xls workbooks: the records the reader program writes for one
// worksheet (XlsRecords.h) become the worksheet as they arrive.
#include "platform/workbook/XlsRecordDecoder.h"
#include "platform/workbook/XlsRecords.h"

#include <QString>

#include <algorithm>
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

// The failure a failure record tells.
Failure toldFailure(RecordReader& in) {
    const auto reason = in.get<Reason>();
    const auto sheet = in.get<std::uint32_t>();
    const auto row = in.get<std::uint32_t>();
    const auto column = in.get<std::uint16_t>();
    if (!in.ok())
        return {FailureCode::NotAWorkbook, {}};
    const QString sheetNumber = QString::number(static_cast<qulonglong>(*sheet) + 1);
    switch (*reason) {
    case Reason::Password:
        return {FailureCode::WorkbookPassword, {}};
    case Reason::NoSheets:
        return {FailureCode::NoWorksheetReadable, {}};
    case Reason::SheetUnreadable:
        return {FailureCode::WorksheetUnreadable, sheetNumber};
    case Reason::CellUnreadable: {
        const CellPosition cell{static_cast<int>(*row) + 1, static_cast<int>(*column) + 1};
        return {FailureCode::CellUnreadable, worksheetCellDetail(qint64{*sheet} + 1, cellAddress(cell))};
    }
    case Reason::NoWorkingCopy:
        return {FailureCode::WorksheetNotCopied, sheetNumber};
    case Reason::Unopened:
        break;
    }
    return {FailureCode::NotAWorkbook, {}};
}

} // namespace

// The records frame by frame, into a worksheet as they arrive.
class XlsRecordDecoder::Records {
public:
    Result<> take(QByteArrayView frame) {
        RecordReader in(frame);
        while (!finished_ && !in.atEnd()) {
            if (!record(in))
                fail({FailureCode::NotAWorkbook, {}});
        }
        if (finished_ && !done_)
            return failure_;
        return {};
    }

    Result<WorksheetRead> finish() {
        if (done_ && worksheet_)
            return WorksheetRead{std::move(worksheet_), worksheetCount_};
        if (failure_.failed())
            return failure_;
        return FailureCode::NotAWorkbook;
    }

private:
    void fail(Failure failure) {
        failure_ = std::move(failure);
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
            fail(toldFailure(in));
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
    Failure failure_;
    bool finished_ = false;
    bool done_ = false;
};

XlsRecordDecoder::XlsRecordDecoder() : records_(std::make_unique<Records>()) {}

XlsRecordDecoder::~XlsRecordDecoder() = default;

Result<> XlsRecordDecoder::take(QByteArrayView frame) {
    return records_->take(frame);
}

Result<WorksheetRead> XlsRecordDecoder::finish() {
    return records_->finish();
}

} // namespace platform
