/*
 * Answers lookups by name on a worksheet it does not own. An object holds a weak pointer to the
 * sheet and a copy of its range, so each lookup first checks that the sheet still exists. From a
 * worksheet the path leads to its used range, from there to rows or columns, and the numbers come
 * from the copied range alone.
 */
#include "platform/workbook/WorkbookObject.h"

namespace platform {

namespace {
bool named(QStringView name, QStringView expected) {
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}
} // namespace

WorkbookObject WorkbookObject::worksheet(const std::shared_ptr<const Worksheet>& sheet) {
    if (!sheet)
        return {};
    return WorkbookObject(Kind::Worksheet, sheet, {});
}

bool WorkbookObject::isEmpty() const {
    return kind_ == Kind::Empty || sheet_.expired();
}

WorkbookObject WorkbookObject::property(QStringView name) const {
    // The lock keeps the sheet alive until the return, so it cannot vanish between the check and
    // usedRange().
    const auto sheet = sheet_.lock();
    if (!sheet)
        return {};
    switch (kind_) {
    case Kind::Worksheet:
        if (named(name, u"UsedRange") && !sheet->usedRange().isEmpty())
            return WorkbookObject(Kind::Range, sheet_, sheet->usedRange());
        return {};
    case Kind::Range:
        if (named(name, u"Rows"))
            return WorkbookObject(Kind::Rows, sheet_, range_);
        if (named(name, u"Columns"))
            return WorkbookObject(Kind::Columns, sheet_, range_);
        return {};
    default:
        return {};
    }
}

std::optional<double> WorkbookObject::numberProperty(QStringView name) const {
    // The copied range outlives the sheet; without the isEmpty() check a closed workbook would
    // still give numbers.
    if (isEmpty() || kind_ == Kind::Worksheet)
        return std::nullopt;
    if (named(name, u"Row"))
        return range_.first.row;
    if (named(name, u"Column"))
        return range_.first.column;
    if (!named(name, u"Count"))
        return std::nullopt;
    switch (kind_) {
    case Kind::Rows:
        return range_.rowCount();
    case Kind::Columns:
        return range_.columnCount();
    default:
        // Multiplied as doubles because an int can overflow: 1048576 rows by 16384 columns are
        // 17179869184 cells.
        return static_cast<double>(range_.rowCount()) * range_.columnCount();
    }
}

void WorkbookObject::release() {
    kind_ = Kind::Empty;
    sheet_.reset();
    range_ = {};
}

} // namespace platform
