// Builds a database file from SQL scripts: make-database <output> <script>...
// The output is made anew; the scripts run in order inside one transaction.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-database <output> <script>...\n");
        return 2;
    }
    // The result is not checked, because the output may simply not exist yet. Without this step
    // SQLITE_OPEN_CREATE would open an existing database and the scripts would run on top of its
    // old tables.
    std::remove(argv[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "make-database: cannot create %s\n", argv[1]);
        return 1;
    }
    std::string sql = "BEGIN;";
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make-database: cannot read %s\n", argv[i]);
            sqlite3_close(db);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sql += text.str();
        // The newline ends a script whose last line is a "--" comment, and the semicolon ends a
        // last statement written without one. A script that already ends properly just gains an
        // empty statement.
        sql += "\n;";
    }
    sql += "COMMIT;";
    char* error = nullptr;
    // Execution stops at the first statement that fails, before COMMIT is reached. The half-made
    // file is then deleted, so a failed run leaves no database behind.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "make-database: %s\n", error ? error : "failed");
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(argv[1]);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
