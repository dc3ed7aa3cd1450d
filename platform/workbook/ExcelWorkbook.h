#pragma once

#include "platform/workbook/ExcelApplication.h"
#include "platform/workbook/WorkbookObject.h"
#include "platform/workbook/WorkbookReader.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// A workbook of the spreadsheet application: one file at a time. Opening it reads worksheet 1 whole into
// memory, so nothing later waits on the file for it; another worksheet is read when it is first made current,
// so that one that cannot be read, or is large, costs an import of worksheet 1 nothing. The operations follow the order
// a script uses them in: attach to a running application, open, choose the current worksheet, the two preparation
// steps, read through worksheet objects and the selected range, then the two shut-down steps (close, detach). Where
// nothing is open or attached, every step that changes state is a no-op, so a window may run the
// shut-down steps at any time.
class Excel工作簿 {
public:
    Excel工作簿();
    // Reads its files with `reader` (the .xls reader, xlsWorkbookReader(), when none is given).
    explicit Excel工作簿(std::shared_ptr<const platform::WorkbookReader> reader);
    Excel工作簿(const Excel工作簿&) = delete;
    Excel工作簿& operator=(const Excel工作簿&) = delete;

    // Later operations go to that application's session; it must be running for open to succeed.
    void attach(Excel程序& application);
    bool isAttached() const { return !session_.expired(); }

    // Opens the file, closing a workbook opened before; worksheet 1 becomes current and the selected range
    // its cell A1. Fails when the application is not running (ExcelNotStarted) or the file cannot be read
    // (workbookReasonForOperator() names the file in the operator's words).
    [[nodiscard]] platform::Result<> open(const QString& path);
    // Open from a successful open until close, detach or the application's quit.
    bool isOpen() const;
    QString path() const { return isOpen() ? path_ : QString(); }
    int worksheetCount() const { return isOpen() ? static_cast<int>(worksheets_.size()) : 0; }

    // The current worksheet, counted from 1; 0 when nothing is open.
    int currentWorksheet() const { return isOpen() ? current_ : 0; }
    // Makes worksheet `number` current, reading it from the file the first time; false, with nothing
    // changed, when there is no such worksheet or it cannot be read.
    [[nodiscard]] bool setCurrentWorksheet(int number);

    // Kept steps, the preparation after opening: the workbook becomes its application's active workbook;
    // then the current worksheet's cell A1 becomes the selected range. Nothing read depends on either.
    void activate();
    void selectFirstCell();

    // The current worksheet as an object; the empty object when nothing is open.
    platform::WorkbookObject currentWorksheetObject() const;

    // The selected range of the current worksheet, by the address of its first and of its last cell
    // ("B2"); false, with nothing changed, for a text that is no address or when nothing is open.
    [[nodiscard]] bool setRangeFirstCell(QStringView address);
    [[nodiscard]] bool setRangeLastCell(QStringView address);
    // The text of the selected range when it is one cell: the cell's text, the empty text for an empty
    // cell. A range of several cells and a workbook that is not open give the empty text.
    QString rangeText() const;

    // Shut-down: close drops the workbook and its cells; detach lets go of the application.
    void close();
    void detach();

private:
    std::shared_ptr<const platform::WorkbookReader> reader_;
    std::weak_ptr<Excel程序::Session> session_;
    // The session the open workbook belongs to: it stays open while that session lasts.
    std::weak_ptr<Excel程序::Session> openedIn_;
    QString path_;
    // One slot for each worksheet of the workbook; empty for one not read yet.
    std::vector<std::shared_ptr<const platform::Worksheet>> worksheets_;
    int current_ = 0;
    platform::CellRange selection_;
};
