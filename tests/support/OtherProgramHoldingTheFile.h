#pragma once

#include <QString>

#include <sqlite3.h>

// Another program with the database file open on a connection of its own, holding what it was asked to
// until it goes: then a transaction it left open is rolled back and the connection closed. It has no busy
// timeout, so a statement of its own that needs a lock this process holds fails at once. To act at one
// moment of this process's reading instead, see ProgramActingMidRead.h.
class OtherProgramHoldingTheFile {
public:
    // The locks the tests hold the file with.
    enum class Lock {
        WriteUnderWay, // "begin immediate": a write of its own under way; others read, but none writes
        WholeFile,     // "begin exclusive": others neither read nor write
    };

    // Opens the file and holds nothing yet.
    explicit OtherProgramHoldingTheFile(const QString& path) {
        opened_ = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        if (!opened_)
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
    }
    OtherProgramHoldingTheFile(const QString& path, Lock lock) : OtherProgramHoldingTheFile(path) {
        held_ = exec(lock == Lock::WriteUnderWay ? "begin immediate" : "begin exclusive");
    }
    // Opens the file and runs `statements` (one or more, separated by ";"); a transaction they begin stays
    // open, its lock held.
    OtherProgramHoldingTheFile(const QString& path, const QString& statements) : OtherProgramHoldingTheFile(path) {
        held_ = exec(statements);
    }
    ~OtherProgramHoldingTheFile() {
        if (db_ && sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    OtherProgramHoldingTheFile(const OtherProgramHoldingTheFile&) = delete;
    OtherProgramHoldingTheFile& operator=(const OtherProgramHoldingTheFile&) = delete;

    // Whether the file opened and what the constructor was asked to hold is held.
    bool held() const { return opened_ && held_; }

    // Runs more statements on the connection ("rollback" lets a lock go); false when the file did not open
    // or SQLite refused them, with its message in lastError().
    [[nodiscard]] bool exec(const QString& sql) {
        if (!opened_)
            return false;
        char* error = nullptr;
        const bool done = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
        lastError_ = done ? QString() : QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        return done;
    }
    QString lastError() const { return lastError_; }

private:
    sqlite3* db_ = nullptr;
    bool opened_ = false;
    bool held_ = true;
    QString lastError_;
};
