#pragma once
// Moving a damaged store file out of the way without losing it.
//
// When the preferences store finds its file unreadable or corrupt, it does not delete or
// repair it: the player's progress may still be recoverable by hand, and a bug report is
// far more useful with the file attached. The file is renamed beside itself to
// "<name>.damaged-YYYYMMDD-HHMMSS" (local time), or "<name>.damaged-YYYYMMDD-HHMMSS-N" with
// N = 2, 3, ... when that name is taken, and the database's companion files ("-wal", "-shm",
// "-journal") go with it under the same new name plus their suffix, moved before the file
// itself. Nothing that already exists is ever overwritten, and nothing is ever deleted.
//
// Main thread only, like the store itself. Never throws.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct SetAsideResult {
    // Where the damaged file now lives; empty when it could not be moved (then it is still
    // at its old name, untouched, though companions moved before it may be at the new name).
    std::filesystem::path movedTo;
    // Empty on success; otherwise what went wrong, for the log.
    std::string error;

    bool Ok() const { return !movedTo.empty() && error.empty(); }
};

// Moves `file` and its companions aside as described above. `stamp` is the date-time part of
// the new name ("20240131-235959"); pass DamagedFileStamp() outside tests.
// `stopAfterMoves` is for tests: stop after that many renames, as if the game died there
// (negative, the default: never).
SetAsideResult SetDamagedFileAside(const std::filesystem::path& file, std::string_view stamp,
                                   int stopAfterMoves = -1);

// The current local time as "YYYYMMDD-HHMMSS".
std::string DamagedFileStamp();

}  // namespace engine
