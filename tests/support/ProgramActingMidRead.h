#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// Another program that acts on the database file at one moment of this process's reading: when a statement
// whose text begins with `moment` starts on a connection of this process, it runs `statements` on a
// connection of its own, with a busy timeout so short that it gives up at once when it cannot have the
// lock it needs. A transaction it began stays open, its lock held, until release(). With `occurrence` n it
// acts at the n-th such statement instead of the first.
class ProgramActingMidRead {
public:
    ProgramActingMidRead(QString path, QString moment, QStringList statements, int occurrence = 1)
        : path_(std::move(path)), moment_(std::move(moment)), statements_(std::move(statements)),
          occurrence_(occurrence) {
        current_ = this;
        // Every connection opened from now on reports the statements it starts.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
    }
    ~ProgramActingMidRead() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
        release();
        current_ = nullptr;
    }
    ProgramActingMidRead(const ProgramActingMidRead&) = delete;
    ProgramActingMidRead& operator=(const ProgramActingMidRead&) = delete;

    bool acted() const { return acted_; }

    void release() {
        if (!db_)
            return;
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    static int onOpen(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &onStatement, nullptr);
        return SQLITE_OK;
    }
    static int onStatement(unsigned, void*, void*, void* sql) {
        ProgramActingMidRead* self = current_;
        if (!self || self->acted_ ||
            !QString::fromUtf8(static_cast<const char*>(sql)).startsWith(self->moment_, Qt::CaseInsensitive) ||
            ++self->seen_ < self->occurrence_)
            return 0;
        self->acted_ = true;
        if (sqlite3_open_v2(self->path_.toUtf8().constData(), &self->db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return 0;
        sqlite3_busy_timeout(self->db_, 20);
        for (const QString& statement : std::as_const(self->statements_))
            if (sqlite3_exec(self->db_, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                break;
        return 0;
    }

    static inline ProgramActingMidRead* current_ = nullptr;
    QString path_;
    QString moment_;
    QStringList statements_;
    int occurrence_ = 1;
    int seen_ = 0;
    bool acted_ = false;
    sqlite3* db_ = nullptr;
};
