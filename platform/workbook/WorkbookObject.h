#pragma once

#include "platform/workbook/Worksheet.h"

#include <QStringView>

#include <memory>
#include <optional>

namespace platform {

// An object of the workbook's object model, reached the way a script reaches Excel's: a worksheet, a
// range of it, or the rows or columns of a range; or the empty object where none can be had. Properties
// are read by name, in any case:
//   worksheet: "UsedRange" (a range; empty when no cell holds a value)
//   range:     "Rows", "Columns" (objects); "Count" (cells), "Row", "Column" (its first row and column)
//   rows, columns of a range: "Count", "Row", "Column"
// Any other name gives the empty object or no number. An object of a workbook that has been closed since
// is empty.
class WorkbookObject {
public:
    WorkbookObject() = default;

    // The object of a worksheet held in memory; empty for none.
    static WorkbookObject worksheet(const std::shared_ptr<const Worksheet>& sheet);

    bool isEmpty() const;

    WorkbookObject property(QStringView name) const;
    std::optional<double> numberProperty(QStringView name) const;

    // Gives the object back: it is empty from now on.
    void release();

private:
    enum class Kind { Empty, Worksheet, Range, Rows, Columns };
    WorkbookObject(Kind kind, std::weak_ptr<const Worksheet> sheet, CellRange range)
        : kind_(kind), sheet_(std::move(sheet)), range_(range) {}

    Kind kind_ = Kind::Empty;
    std::weak_ptr<const Worksheet> sheet_;
    CellRange range_;
};

} // namespace platform
