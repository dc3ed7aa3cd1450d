/*
 * Reads worksheets through the reader and keeps them in memory, one slot for each worksheet. Two
 * weak references tie the workbook to an application: session_, set by attach, lets open run, and
 * openedIn_, set by open, decides whether the workbook still counts as open. Later steps check
 * isOpen() first, which also keeps the index current_ - 1 valid.
 */
#include "platform/workbook/ExcelWorkbook.h"
#include "platform/workbook/XlsWorkbookReader.h"

using platform::parseCellAddress;

Excel工作簿::Excel工作簿() : Excel工作簿(platform::xlsWorkbookReader()) {}

Excel工作簿::Excel工作簿(std::shared_ptr<const platform::WorkbookReader> reader) : reader_(std::move(reader)) {}

void Excel工作簿::attach(Excel程序& application) {
    session_ = application.session_;
}

platform::Result<> Excel工作簿::open(const QString& path) {
    close();
    const auto session = session_.lock();
    if (!session)
        return platform::FailureCode::ExcelNotStarted;
    platform::Result<platform::WorksheetRead> read = reader_->read(path, 1);
    if (!read)
        return read.failure();
    if (!read->worksheet || read->worksheetCount < 1)
        return platform::FailureCode::NoWorksheet;
    // Nothing is stored before both checks pass, so a failed open leaves the workbook closed, the
    // earlier one included.
    path_ = path;
    worksheets_.assign(static_cast<std::size_t>(read->worksheetCount), nullptr);
    worksheets_[0] = std::move(read.value().worksheet);
    openedIn_ = session;
    current_ = 1;
    selection_ = {{1, 1}, {1, 1}};
    return {};
}

bool Excel工作簿::isOpen() const {
    return !path_.isEmpty() && !openedIn_.expired();
}

bool Excel工作簿::setCurrentWorksheet(int number) {
    if (!isOpen() || number < 1 || number > static_cast<int>(worksheets_.size()))
        return false;
    auto& sheet = worksheets_[static_cast<std::size_t>(number) - 1];
    if (!sheet) {
        platform::Result<platform::WorksheetRead> read = reader_->read(path_, number);
        // Returning before current_ changes keeps the current slot filled, which rangeText()
        // relies on when it dereferences it unchecked.
        if (!read || !read->worksheet)
            return false;
        sheet = std::move(read.value().worksheet);
    }
    current_ = number;
    return true;
}

void Excel工作簿::activate() {
    if (const auto session = openedIn_.lock(); session && isOpen())
        session->activeWorkbook = path_;
}

void Excel工作簿::selectFirstCell() {
    if (isOpen())
        selection_ = {{1, 1}, {1, 1}};
}

platform::WorkbookObject Excel工作簿::currentWorksheetObject() const {
    if (!isOpen())
        return {};
    return platform::WorkbookObject::worksheet(worksheets_[static_cast<std::size_t>(current_) - 1]);
}

bool Excel工作簿::setRangeFirstCell(QStringView address) {
    const auto cell = parseCellAddress(address);
    if (!cell || !isOpen())
        return false;
    selection_.first = *cell;
    return true;
}

bool Excel工作簿::setRangeLastCell(QStringView address) {
    const auto cell = parseCellAddress(address);
    if (!cell || !isOpen())
        return false;
    selection_.last = *cell;
    return true;
}

QString Excel工作簿::rangeText() const {
    // Both ends are A1 after open, so setting only the first to B2 gives the empty text until the
    // last is B2 too.
    if (!isOpen() || selection_.first != selection_.last)
        return {};
    return worksheets_[static_cast<std::size_t>(current_) - 1]->text(selection_.first);
}

void Excel工作簿::close() {
    // Must run before path_ is cleared, as the comparison needs it; another workbook's activation
    // stays.
    if (const auto session = openedIn_.lock(); session && session->activeWorkbook == path_ && !path_.isEmpty())
        session->activeWorkbook.clear();
    path_.clear();
    worksheets_.clear();
    openedIn_.reset();
    current_ = 0;
    selection_ = {};
}

void Excel工作簿::detach() {
    close();
    session_.reset();
}
