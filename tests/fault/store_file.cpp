/*
 * Reads and edits the SQLite store directly, so a test can compare what is on disk with what the
 * game believed it saved. Inspection runs the integrity check first and then lists the prefs
 * table, each on its own statement over one read-only connection. Both functions open and close
 * their own connection and hand failures back as text instead of throwing.
 */
#include "store_file.h"

#include <sqlite3.h>

namespace spoton_fault {

namespace {

// The blob pointer is fetched before the size, since the fetch may convert the value and change
// its length. NULL and zero-length values both come back as an empty string, and embedded zero
// bytes are kept.
std::string Bytes(sqlite3_stmt* row, int column) {
    const void* data = sqlite3_column_blob(row, column);
    const int size = sqlite3_column_bytes(row, column);
    return data && size > 0 ? std::string(static_cast<const char*>(data), std::size_t(size))
                            : std::string();
}

}  // namespace

StoreFileReport InspectStoreFile(const std::filesystem::path& file) {
    StoreFileReport report;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        report.error = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // null is harmless.
        sqlite3_close(db);
        return report;
    }
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        while (sqlite3_step(check) == SQLITE_ROW) {
            if (!report.integrity.empty())
                report.integrity += "; ";
            report.integrity += Bytes(check, 0);
        }
    }
    sqlite3_finalize(check);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &rows, nullptr) ==
        SQLITE_OK) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
            const std::string key = Bytes(rows, 0);
            if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
                report.rows[key] = sqlite3_column_int64(rows, 1);
            } else {
                report.rows[key] = Bytes(rows, 1);
            }
        }
        // Only a scan that ran to the end counts as opened. A busy or corrupt page midway leaves
        // the rows read so far but sets the error.
        report.opened = code == SQLITE_DONE;
    }
    if (!report.opened)
        report.error = sqlite3_errmsg(db);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return report;
}

std::string EditStoreFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            error = message ? message : "failed";
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

}  // namespace spoton_fault
