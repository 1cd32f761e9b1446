#pragma once
// A connection of its own to an SQLite file, as another program (a tool,
// another copy of the game) would hold it: for tests that tamper with a
// file, hold a lock on it or read what it holds.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace pwtest {

class RawSqlite {
  public:
    explicit RawSqlite(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path;
    }
    ~RawSqlite() { sqlite3_close(db_); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // Runs `sql`, expecting it to succeed.
    void Run(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
        sqlite3_free(message);
    }
    // The first column of the first row `sql` gives as text ("" when none).
    std::string Text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        std::string text;
        if (s && sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(s, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
        return text;
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace pwtest
