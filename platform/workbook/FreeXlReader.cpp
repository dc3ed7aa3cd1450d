// <freexl.h> stays in this file: the rest of the program sees workbooks only through WorkbookReader, and
// the C library's handle rules (close even after a failed open) are kept in one place.
#include "WorkbookReader.h"

#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace platform {

namespace {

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
    QString of(const FreeXL_CellValue& value) {
        switch (value.type) {
        case FREEXL_CELL_INT:
            return whole(value.value.int_value);
        case FREEXL_CELL_DOUBLE: {
            const double number = value.value.double_value;
            if (number == std::trunc(number) && number >= 0 && number < kShared)
                return whole(static_cast<int>(number));
            return numberText(number);
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
        default:
            return {};
        }
    }

private:
    static constexpr int kShared = 1024;

    QString whole(int number) {
        if (number < 0 || number >= kShared)
            return QString::number(number);
        QString& text = shared_[static_cast<std::size_t>(number)];
        if (text.isNull())
            text = QString::number(number);
        return text;
    }

    std::vector<QString> shared_ = std::vector<QString>(kShared);
};

// Closes the handle however the reading ends; FreeXL wants its close after a failed open as well.
class Handle {
public:
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_)
            freexl_close(handle_);
    }
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

class FreeXlReader final : public WorkbookReader {
public:
    WorkbookReadResult read(const QString& path) const override {
        const QString prefix = unreadableWorkbookText(path);
        auto failure = [&prefix](const QString& reason) { return WorkbookReadResult{{}, prefix + reason}; };
        if (!QFileInfo(path).isFile())
            return failure(QStringLiteral("文件不存在。"));

        Handle handle;
        const QByteArray nativePath = QFile::encodeName(path);
        const int opened = freexl_open(nativePath.constData(), handle.out());
        // A damaged file can open "successfully" without a handle.
        if (opened != FREEXL_OK || !handle.get())
            return failure(QStringLiteral("文件已损坏，或不是Excel 97-2003工作簿（.xls）。"));

        unsigned int password = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            return failure(QStringLiteral("文件受密码保护。"));
        unsigned int sheetCount = 0;
        if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
            return failure(QStringLiteral("读不出其中的工作表。"));

        WorkbookReadResult result;
        CellTexts texts;
        for (unsigned int s = 0; s < sheetCount && s <= std::numeric_limits<unsigned short>::max(); ++s) {
            const auto index = static_cast<unsigned short>(s);
            const QString sheetLabel = QStringLiteral("工作表%1").arg(s + 1);
            unsigned int rowCount = 0;
            unsigned short columnCount = 0;
            if (freexl_select_active_worksheet(handle.get(), index) != FREEXL_OK ||
                freexl_worksheet_dimensions(handle.get(), &rowCount, &columnCount) != FREEXL_OK)
                return failure(sheetLabel + QStringLiteral("无法读取。"));
            const char* rawName = nullptr;
            QString name = freexl_get_worksheet_name(handle.get(), index, &rawName) == FREEXL_OK && rawName
                               ? QString::fromUtf8(rawName)
                               : sheetLabel;

            // The dimensions are only the extent the file declares; which cells hold a value is found
            // from the cells themselves.
            // Each row is gathered in `scratch` and kept only as far as its last cell with a value, so a
            // wide declared extent costs no memory in the rows that do not reach it.
            std::vector<std::vector<QString>> rows(rowCount);
            std::vector<QString> scratch(columnCount);
            for (unsigned int r = 0; r < rowCount; ++r) {
                std::size_t filled = 0;
                for (unsigned short c = 0; c < columnCount; ++c) {
                    FreeXL_CellValue value{};
                    if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK) {
                        const CellPosition cell{static_cast<int>(r) + 1, static_cast<int>(c) + 1};
                        return failure(sheetLabel + QStringLiteral("的单元格%1无法读取。").arg(cellAddress(cell)));
                    }
                    if (value.type == FREEXL_CELL_NULL)
                        continue;
                    scratch[c] = texts.of(value);
                    if (!scratch[c].isEmpty())
                        filled = static_cast<std::size_t>(c) + 1;
                }
                if (filled > 0) {
                    rows[r].assign(std::make_move_iterator(scratch.begin()),
                                   std::make_move_iterator(scratch.begin() + static_cast<std::ptrdiff_t>(filled)));
                    std::fill(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(filled), QString());
                }
            }
            result.worksheets.push_back(std::make_shared<const Worksheet>(std::move(name), std::move(rows)));
        }
        return result;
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
