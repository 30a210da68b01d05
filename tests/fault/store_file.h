#pragma once
// The store file as SQLite itself sees it, read from outside the game (after the game has
// died): opened read-only, checked with PRAGMA integrity_check, its rows listed.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace spoton_fault {

struct StoreFileReport {
    bool opened = false;    // SQLite could open the file and read its table
    std::string integrity;  // what PRAGMA integrity_check said ("ok" when sound)
    nlohmann::json rows = nlohmann::json::object();  // key -> int or string, as `store dump`
    std::string error;                               // why it could not be read; "" if it could
};

// Reads `file` without writing to it (the write-ahead log, if any, is read as well).
StoreFileReport InspectStoreFile(const std::filesystem::path& file);

// Runs `sql` on `file` as a hand edit with a SQLite shell would (creating the file if it is
// missing). Returns SQLite's error text, or "" when it ran.
std::string EditStoreFile(const std::filesystem::path& file, const std::string& sql);

}  // namespace spoton_fault
