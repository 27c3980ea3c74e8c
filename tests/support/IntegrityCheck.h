#pragma once
// SQLite's full check of a database file, through a connection of its own.
#include <sqlite3.h>

#include <filesystem>
#include <string>

/// "ok" for a sound file; otherwise SQLite's findings (or why the check could not run).
inline std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!result.empty()) result += '\n';
        const auto* text = sqlite3_column_text(statement, 0);
        result += text != nullptr ? reinterpret_cast<const char*>(text) : "(null)";
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) result += std::string(result.empty() ? "" : "\n") + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}
