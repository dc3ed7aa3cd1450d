/*
 * Builds and reads back the SQLite question banks that the benchmarks run on. Building replaces
 * the old file, opens a connection and hands it to a helper that runs the schema and inserts the
 * questions. The two readers open read-only connections of their own, so they see only what has
 * been committed to the file.
 */
#include "bench/BenchBank.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Returns false so that a caller can print the error and fail in one statement. The handle is null
// only when SQLite could not allocate it.
bool report(sqlite3* db, const char* what) {
    std::fprintf(stderr, "question bank: %s: %s\n", what, db ? sqlite3_errmsg(db) : "out of memory");
    return false;
}

// Leaves db open for the caller to close. A failure after "begin" returns without a commit, and
// closing the connection then rolls the inserts back.
bool fill(sqlite3* db, int questions) {
    QFile schema(QStringLiteral(CONTEST_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "question bank: cannot read %s\n", CONTEST_SCHEMA_FILE);
        return false;
    }
    if (sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return report(db, "schema");
    if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK)
        return report(db, "begin");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "insert into 题库 (类型, 题目, 答案, 限时, 分值, 是否抽过) "
                           "values ('必答题', ?1, ?2, '30', '', '0')",
                           -1, &insert, nullptr) != SQLITE_OK)
        return report(db, "insert");
    bool ok = true;
    for (int i = 1; ok && i <= questions; ++i) {
        const QByteArray title = QStringLiteral("第%1题：下列哪一项说法是正确的？").arg(i).toUtf8();
        const QByteArray answer = QStringLiteral("答案%1").arg(i).toUtf8();
        // The chain stops at the first failure, which also ends the loop. An insert yields no
        // rows, so success is SQLITE_DONE, not SQLITE_OK.
        ok = sqlite3_bind_text(insert, 1, title.constData(), static_cast<int>(title.size()), SQLITE_TRANSIENT) ==
                 SQLITE_OK &&
             sqlite3_bind_text(insert, 2, answer.constData(), static_cast<int>(answer.size()), SQLITE_TRANSIENT) ==
                 SQLITE_OK &&
             sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (!ok)
        return report(db, "insert");
    return sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK || report(db, "commit");
}

} // namespace

bool makeQuestionBank(const QString& path, int questions) {
    // SQLITE_OPEN_CREATE would open an existing file as it is, with its old tables and rows.
    if (QFile::exists(path) && !QFile::remove(path)) {
        std::fprintf(stderr, "question bank: cannot replace %s\n", qPrintable(path));
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        report(db, "open");
        // A failed open usually still leaves a handle to release; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    const bool ok = fill(db, questions);
    sqlite3_close(db);
    return ok;
}

int undrawnQuestions(const QString& path) {
    sqlite3* db = nullptr;
    int count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "select count(*) from 题库 where 类型='必答题' and 是否抽过='0'", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// The list is flat, six texts to a row: the second row's 答案 is at 1 * 6 + 2 = 8.
std::vector<QString> readBankTexts(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::vector<QString> texts;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "select 类型,题目,答案,限时,分值,是否抽过 from 题库 ", -1, &statement, nullptr) ==
            SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c)
                texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                  sqlite3_column_bytes(statement, c)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return texts;
}
