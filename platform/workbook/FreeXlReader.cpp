// <freexl.h> stays in this file: the rest of the program sees workbooks only through WorkbookReader.
//
// FreeXL crashes on some damaged files, so it runs in a child process (ChildProcess.h): the child reads the
// workbook and writes every worksheet and every cell with a value down a pipe, in the records below; this
// process turns them into worksheets. A child that dies leaves a file that could not be read, and the import
// says so instead of the program ending.
#include "ChildProcess.h"
#include "WorkbookReader.h"

#include <freexl.h>

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

// What goes down the pipe, each record one tag byte and its fields in this machine's byte order:
//   Sheet     u16 columns, u32 name length, the name's UTF-16 code units (no name: length 0xFFFFFFFF)
//   Cell      u32 row, u16 column, u8 kind, then by kind: i32 | f64 | u32 length and UTF-16 code units | nothing
//   Failure   u8 reason, u32 sheet, u32 row, u16 column
//   Done      the workbook was read to its end
enum class Tag : std::uint8_t { Sheet = 'S', Cell = 'C', Failure = 'F', Done = 'D' };
enum class Kind : std::uint8_t { Integer, Double, Text, Other };
enum class Reason : std::uint8_t { Unopened, Password, NoSheets, SheetUnreadable, CellUnreadable };
constexpr std::uint32_t kNoName = std::numeric_limits<std::uint32_t>::max();

// ---- In the child: FreeXL's reading, written down the pipe.

// FreeXL's texts are UTF-8. The child turns them into UTF-16 on its side of the pipe, so this process only
// copies them into its texts and the two share the work.
class TextConverter {
public:
    std::size_t length(const char* text) const {
        return std::min<std::size_t>(text ? std::strlen(text) : 0, std::numeric_limits<std::int32_t>::max() / 4);
    }
    // The room a record needs for a text of `length` UTF-8 bytes.
    static std::size_t room(std::size_t length) { return 4 + 2 * length; }

    // The count of UTF-16 code units, then the units.
    void put(FrameWriter& out, const char* text, std::size_t length) {
        decoder_.resetState();
        units_.resize(std::max<std::size_t>(length, 1));
        const QChar* end = decoder_.appendToBuffer(units_.data(), QByteArrayView(text, static_cast<qsizetype>(length)));
        const auto count = static_cast<std::size_t>(end - units_.data());
        out.put(static_cast<std::uint32_t>(count));
        out.bytes(units_.data(), count * sizeof(QChar));
    }

private:
    QStringDecoder decoder_{QStringDecoder::Utf8};
    std::vector<QChar> units_;
};

void putFailure(FrameWriter& out, Reason reason, unsigned int sheet = 0, unsigned int row = 0,
                unsigned short column = 0) {
    out.beginRecord(1 + 1 + 4 + 4 + 2);
    out.put(Tag::Failure);
    out.put(reason);
    out.put(static_cast<std::uint32_t>(sheet));
    out.put(static_cast<std::uint32_t>(row));
    out.put(static_cast<std::uint16_t>(column));
}

void putCell(FrameWriter& out, TextConverter& converter, unsigned int row, unsigned short column,
             const FreeXL_CellValue& value) {
    constexpr std::size_t kHead = 1 + 4 + 2 + 1;
    auto head = [&](std::size_t payload) {
        out.beginRecord(kHead + payload);
        out.put(Tag::Cell);
        out.put(static_cast<std::uint32_t>(row));
        out.put(static_cast<std::uint16_t>(column));
    };
    switch (value.type) {
    case FREEXL_CELL_INT:
        head(4);
        out.put(Kind::Integer);
        out.put(static_cast<std::int32_t>(value.value.int_value));
        break;
    case FREEXL_CELL_DOUBLE:
        head(8);
        out.put(Kind::Double);
        out.put(value.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const std::size_t length = converter.length(value.value.text_value);
        head(TextConverter::room(length));
        out.put(Kind::Text);
        converter.put(out, value.value.text_value, length);
        break;
    }
    default:
        head(0);
        out.put(Kind::Other);
        break;
    }
}

// Reads the whole workbook and writes it down the pipe; a failure is written as a record too, so the work
// itself always succeeds.
bool readInChild(const QByteArray& nativePath, FrameWriter& out) {
    TextConverter converter;
    [&] {
        // Never closed: the child ends right after, and FreeXL's freeing of every cell would only cost time.
        const void* handle = nullptr;
        const int opened = freexl_open(nativePath.constData(), &handle);
        // A damaged file can open "successfully" without a handle.
        if (opened != FREEXL_OK || !handle)
            return putFailure(out, Reason::Unopened);
        unsigned int password = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            return putFailure(out, Reason::Password);
        unsigned int sheetCount = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
            return putFailure(out, Reason::NoSheets);

        for (unsigned int s = 0; s < sheetCount && s <= std::numeric_limits<unsigned short>::max(); ++s) {
            const auto index = static_cast<unsigned short>(s);
            unsigned int rowCount = 0;
            unsigned short columnCount = 0;
            if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
                freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
                return putFailure(out, Reason::SheetUnreadable, s);
            const char* name = nullptr;
            const bool named = freexl_get_worksheet_name(handle, index, &name) == FREEXL_OK && name;
            const std::size_t nameLength = named ? converter.length(name) : 0;
            out.beginRecord(1 + 2 + TextConverter::room(nameLength));
            out.put(Tag::Sheet);
            out.put(static_cast<std::uint16_t>(columnCount));
            if (named)
                converter.put(out, name, nameLength);
            else
                out.put(kNoName);
            // The dimensions are only the extent the file declares; which cells hold a value is found from
            // the cells themselves. A sheet without columns has no cells, however many rows it declares.
            for (unsigned int r = 0; columnCount > 0 && r < rowCount; ++r) {
                for (unsigned short c = 0; c < columnCount; ++c) {
                    FreeXL_CellValue value{};
                    if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                        return putFailure(out, Reason::CellUnreadable, s, r, c);
                    if (value.type != FREEXL_CELL_NULL)
                        putCell(out, converter, r, c, value);
                }
            }
        }
        out.beginRecord(1);
        out.put(Tag::Done);
    }();
    return true;
}

// ---- In this process: the records back into worksheets.

// A whole number without decimals ("30", "-7"), any other in the shortest form that reads back as the
// same number ("2.5", "0.1").
QString numberText(double value) {
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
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
    // A text of `length` UTF-16 code units.
    std::optional<QString> text(std::uint32_t length) {
        const std::uint64_t size = std::uint64_t{length} * sizeof(char16_t);
        if (!ok_ || static_cast<std::uint64_t>(bytes_.size() - at_) < size) {
            ok_ = false;
            return std::nullopt;
        }
        QString value(static_cast<qsizetype>(length), Qt::Uninitialized);
        std::memcpy(value.data(), bytes_.data() + at_, size);
        at_ += static_cast<qsizetype>(size);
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
        return std::make_shared<const Worksheet>(std::move(name_), std::move(rows_));
    }

private:
    void finishRow() {
        if (filled_ > 0) {
            rows_.resize(static_cast<std::size_t>(row_) + 1);
            rows_[row_].assign(std::make_move_iterator(scratch_.begin()),
                               std::make_move_iterator(scratch_.begin() + static_cast<std::ptrdiff_t>(filled_)));
        }
        std::fill(scratch_.begin(), scratch_.end(), QString());
        filled_ = 0;
    }

    QString name_;
    std::vector<QString> scratch_;
    std::vector<std::vector<QString>> rows_;
    bool started_ = false;
    std::uint32_t row_ = 0;
    std::size_t nextColumn_ = 0;
    std::size_t filled_ = 0;
};

constexpr auto kDamaged = "文件已损坏，或不是Excel 97-2003工作簿（.xls）。";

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
    case Reason::Unopened:
        break;
    }
    return QString::fromUtf8(kDamaged);
}

// Takes the records frame by frame into worksheets, as they arrive.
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

    // The worksheets, or why there are none: empty when the records came to their end.
    QString error() const { return done_ ? QString() : error_.isEmpty() ? QString::fromUtf8(kDamaged) : error_; }
    std::vector<std::shared_ptr<const Worksheet>> takeWorksheets() { return std::move(worksheets_); }

private:
    void fail(const QString& reason) {
        error_ = reason;
        finished_ = true;
    }
    void finishSheet() {
        if (sheet_)
            worksheets_.push_back(sheet_->finish());
        sheet_.reset();
    }

    // One record; false when it is damaged.
    bool record(RecordReader& in) {
        const auto tag = in.get<Tag>();
        if (!tag)
            return false;
        switch (*tag) {
        case Tag::Done:
            finishSheet();
            done_ = finished_ = true;
            return true;
        case Tag::Failure:
            fail(failureText(in));
            return true;
        case Tag::Sheet: {
            finishSheet();
            const auto columns = in.get<std::uint16_t>();
            const auto nameLength = in.get<std::uint32_t>();
            if (!in.ok())
                return false;
            QString name = QStringLiteral("工作表%1").arg(worksheets_.size() + 1);
            if (*nameLength != kNoName) {
                auto given = in.text(*nameLength);
                if (!given)
                    return false;
                name = std::move(*given);
            }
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
    std::vector<std::shared_ptr<const Worksheet>> worksheets_;
    std::optional<SheetBuilder> sheet_;
    QString error_;
    bool finished_ = false;
    bool done_ = false;
};

class FreeXlReader final : public WorkbookReader {
public:
    WorkbookReadResult read(const QString& path) const override {
        const QString prefix = unreadableWorkbookText(path);
        auto failure = [&prefix](const QString& reason) { return WorkbookReadResult{{}, prefix + reason}; };
        if (!QFileInfo(path).isFile())
            return failure(QStringLiteral("文件不存在。"));

        const QByteArray nativePath = QFile::encodeName(path);
        RecordDecoder decoder;
        const ChildProcessRun run =
            runInChildProcess([&nativePath](FrameWriter& out) { return readInChild(nativePath, out); },
                              [&decoder](QByteArrayView frame) { return decoder.take(frame); });
        if (!run.failure.isEmpty())
            return failure(QStringLiteral("无法启动读取：%1").arg(run.failure));
        // The decoder's own reason first (a failure the child told); a child that did not finish may have
        // crashed on the file, and what it sent proves nothing.
        if (const QString reason = decoder.error(); !reason.isEmpty())
            return failure(reason);
        if (!run.completed)
            return failure(QString::fromUtf8(kDamaged));
        return WorkbookReadResult{decoder.takeWorksheets(), {}};
    }
};

} // namespace

std::shared_ptr<const WorkbookReader> xlsWorkbookReader() {
    static const auto reader = std::make_shared<const FreeXlReader>();
    return reader;
}

QString unreadableWorkbookText(const QString& path) {
    return QStringLiteral("无法作为Excel工作簿读取文件“%1”：").arg(path);
}

} // namespace platform
