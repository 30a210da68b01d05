#include "engine/prefs/damaged_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define SPOTON_PREFS_HAS_LINK 1
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// The files SQLite keeps next to a database, by suffix.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// How many "-N" names to try before giving up: a player would need a thousand damaged
// files in one second to get there.
constexpr int kMaxNameAttempts = 1000;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// True when something (file, folder, even a dangling link) has this name, or when we cannot
// tell: a name we cannot inspect is not one we should write to.
bool NameTaken(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return status.type() != fs::file_type::not_found;
}

enum class MoveOutcome { Moved, NameTaken, Failed };

// Renames `from` to `to`, but never over an existing `to`.
MoveOutcome MoveNoReplace(const fs::path& from, const fs::path& to, std::string* error) {
#ifdef SPOTON_PREFS_HAS_LINK
    // link() refuses an existing target atomically, so no other writer can slip in between
    // the check and the move.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0)
            return MoveOutcome::Moved;
        const int err = errno;
        // Drop the second name again; the file itself stays where it was.
        ::unlink(to.c_str());
        *error = "cannot remove the old name " + from.string() + ": " + std::strerror(err);
        return MoveOutcome::Failed;
    }
    if (errno == EEXIST)
        return MoveOutcome::NameTaken;
        // Some file systems (and all folders) have no hard links: fall back to a checked rename.
#endif
    if (NameTaken(to))
        return MoveOutcome::NameTaken;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        *error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
        return MoveOutcome::Failed;
    }
    return MoveOutcome::Moved;
}

fs::path CandidateName(const fs::path& file, std::string_view stamp, int attempt) {
    fs::path name = file;
    name += ".damaged-";
    name += stamp;
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name;
}

bool CandidateFree(const fs::path& candidate) {
    if (NameTaken(candidate))
        return false;
    for (std::string_view suffix : kCompanionSuffixes) {
        if (NameTaken(WithSuffix(candidate, suffix)))
            return false;
    }
    return true;
}

}  // namespace

SetAsideResult SetDamagedFileAside(const fs::path& file, std::string_view stamp,
                                   int stopAfterMoves) {
    SetAsideResult result;
    int moves = 0;
    auto stopHere = [&] { return stopAfterMoves >= 0 && ++moves >= stopAfterMoves; };
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const fs::path candidate = CandidateName(file, stamp, attempt);
        if (!CandidateFree(candidate))
            continue;
        // The companions go first, the store file last. SQLite deletes a write-ahead log it
        // finds beside a new, empty store file; moved in the other order, a kill between the
        // two moves would cost the log (and the progress in it) at the next start.
        bool movedAny = false;
        bool nameTaken = false;
        for (std::string_view suffix : kCompanionSuffixes) {
            const fs::path companion = WithSuffix(file, suffix);
            if (!NameTaken(companion))
                continue;
            std::string error;
            const fs::path target = WithSuffix(candidate, suffix);
            const MoveOutcome moved = MoveNoReplace(companion, target, &error);
            if (moved == MoveOutcome::Moved) {
                movedAny = true;
                if (stopHere()) {
                    result.error = "stopped after " + std::to_string(moves) + " moves";
                    return result;
                }
                continue;
            }
            if (moved == MoveOutcome::NameTaken && !movedAny) {
                nameTaken = true;  // someone took the name meanwhile: try the next one
                break;
            }
            if (moved == MoveOutcome::NameTaken)
                error = target.string() + " appeared meanwhile";
            result.error = "could not move " + companion.string() + " aside (" + error +
                           "); the store file was left where it is";
            return result;
        }
        if (nameTaken)
            continue;
        const MoveOutcome outcome = MoveNoReplace(file, candidate, &result.error);
        if (outcome == MoveOutcome::NameTaken && !movedAny)
            continue;
        if (outcome == MoveOutcome::NameTaken)
            result.error = candidate.string() + " appeared meanwhile";
        if (outcome != MoveOutcome::Moved) {
            if (movedAny)
                result.error += " (its companions were moved to " + candidate.string() + "-*)";
            return result;
        }
        result.movedTo = candidate;
        return result;
    }
    result.error = "no free name of the form " + CandidateName(file, stamp, 1).string() + "[-N]";
    return result;
}

std::string DamagedFileStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace engine
