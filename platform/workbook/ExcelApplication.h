#pragma once

#include <QString>

#include <memory>

class Excel工作簿;

// The spreadsheet application that the question bank's import drives. Ours runs inside the program:
// starting it opens a session that workbooks attach to; quitting ends the session, and every workbook
// opened in it is closed with it.
class Excel程序 {
public:
    Excel程序() = default;
    Excel程序(const Excel程序&) = delete;
    Excel程序& operator=(const Excel程序&) = delete;

    // Kept step, as are the workbook's session steps: no spreadsheet application runs, but the import starts
    // and quits one around its reading, and the session they keep lets a step run out of order do nothing.
    // A start while the application runs keeps the running session.
    void start();
    // Nothing happens when it is not running.
    void quit();
    bool isRunning() const { return session_ != nullptr; }

    // The path of the workbook last activated in this session; empty when none is.
    QString activeWorkbook() const { return session_ ? session_->activeWorkbook : QString(); }

private:
    friend class Excel工作簿;
    struct Session {
        QString activeWorkbook;
    };
    std::shared_ptr<Session> session_;
};
