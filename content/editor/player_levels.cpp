/*
 * Holds the player's own levels in memory and mirrors them to a folder of JSON files. Reload fills
 * the list from disk and Store adds to it; both put the text through ParseLevel and
 * LevelDraft::FromLevelData, and a DataError from either keeps the level out. With an empty folder
 * path the class works in memory alone: Reload returns at once and Store skips the disk. Level
 * indices count the built-in levels first, then this list, then the trial level.
 */
#include "content/editor/player_levels.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "content/data/json_reader.h"
#include "content/editor/level_draft.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace content {
namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".json";

// The name shown in messages: the folder's last part and the file ("levels/park.json").
std::string Shown(std::string_view name) {
    return "levels/" + std::string(name) + kExtension;
}

}  // namespace

std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t maxBytes,
                                         std::string& text) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return "cannot open " + path.string() + ": no such file";
    // Opening a folder or a device as a stream behaves differently between platforms, so anything
    // but a regular file is refused here.
    if (!fs::is_regular_file(status))
        return path.string() + " is not a file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open " + path.string();
    // Read at most one byte more than allowed: a larger file is refused whole, however
    // large it is (the size on disk may change while it is read).
    std::string buffer(maxBytes + 1, '\0');
    in.read(buffer.data(), std::streamsize(buffer.size()));
    // A short read sets the stream's fail bit at the end of the file, which is the normal case, so
    // the byte count and bad() decide, not the stream's own truth value.
    const std::size_t got = std::size_t(in.gcount());
    if (got > maxBytes)
        return path.string() + " is larger than " + std::to_string(maxBytes / 1024) + " KiB";
    if (in.bad())
        return "cannot read " + path.string();
    buffer.resize(got);
    text = std::move(buffer);
    return std::nullopt;
}

PlayerLevels::PlayerLevels(fs::path folder) : folder_(std::move(folder)) {
    Reload();
}

// Takes the list as given, without checking or sorting it; folder_ stays empty, which marks the
// in-memory mode.
PlayerLevels::PlayerLevels(std::vector<PlayerLevel> levels) : levels_(std::move(levels)) {}

PlayerLevels* PlayerLevels::Of(const engine::Engine& engine) {
    return engine.Find<PlayerLevels>();
}

int PlayerLevels::Find(std::string_view name) const {
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].name == name)
            return int(i);
    return -1;
}

void PlayerLevels::Reload() {
    if (folder_.empty())
        return;
    levels_.clear();
    std::error_code ec;
    if (!fs::is_directory(folder_, ec))
        return;
    std::vector<std::string> names;
    // An error while listing ends the loop quietly and keeps the names found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != kExtension)
            continue;
        // Only plain files the game itself could have written.
        std::error_code sec;
        // symlink_status does not follow links, so a link is skipped even when it points to a
        // regular file.
        if (!fs::is_regular_file(fs::symlink_status(p, sec)))
            continue;
        const std::string name = p.stem().string();
        // CheckLevelName returns the reason a name is refused, so a value here means skip.
        if (CheckLevelName(name))
            continue;
        names.push_back(name);
    }
    // Directory order is unspecified. Sorting before reading keeps the list in name order and
    // makes the limit drop the last names; files that fail to read use up no place.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (levels_.size() >= kMaxLevels) {
            engine::Log::Warning("own levels: more than " + std::to_string(kMaxLevels) +
                                 " levels; the rest are left out");
            break;
        }
        std::string text;
        if (auto e = ReadSmallFile(folder_ / (name + kExtension), kMaxFileBytes, text)) {
            engine::Log::Warning("own levels: " + *e);
            continue;
        }
        try {
            // The same reader as the built-in levels, and the editor's own limits.
            LevelData data = ParseLevel(text, Shown(name));
            // Called only for the DataError it may throw; the draft it returns is dropped.
            LevelDraft::FromLevelData(data);
            levels_.push_back({name, std::move(data)});
        } catch (const DataError& e) {
            engine::Log::Warning(std::string("own levels: left out: ") + e.what());
        }
    }
}

std::optional<std::string> PlayerLevels::Store(std::string_view name, std::string_view json,
                                               bool* replaced) {
    if (auto e = CheckLevelName(name))
        return e;
    if (json.size() > kMaxFileBytes)
        return "the level is larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB";
    LevelData data;
    try {
        data = ParseLevel(json, Shown(name));
        LevelDraft::FromLevelData(data);
    } catch (const DataError& e) {
        return std::string(e.what());
    }
    // A full list still accepts a replacement: with 200 levels, storing an existing name goes on
    // and a new name is refused.
    const int existing = Find(name);
    if (existing < 0 && levels_.size() >= kMaxLevels)
        return "there are already " + std::to_string(kMaxLevels) + " own levels";
    if (replaced)
        *replaced = existing >= 0;
    if (!folder_.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec)
            return "cannot make the levels folder: " + ec.message();
        const fs::path file = folder_ / (std::string(name) + kExtension);
        const fs::path temp = folder_ / (std::string(name) + kExtension + ".part");
        {
            // The inner block closes the stream before the rename below.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(json.data(), std::streamsize(json.size()));
            out.flush();
            if (!out) {
                fs::remove(temp, ec);
                return "cannot write " + Shown(name);
            }
        }
        // Whole or not at all: a crash mid-write leaves the old level standing.
        fs::rename(temp, file, ec);
        if (ec) {
            fs::remove(temp, ec);
            return "cannot write " + Shown(name) + ": " + ec.message();
        }
    }
    // The list changes only after the file is in place, so a failed write leaves memory matching
    // the folder.
    if (existing >= 0) {
        levels_[std::size_t(existing)].data = std::move(data);
    } else {
        levels_.push_back({std::string(name), std::move(data)});
        std::sort(levels_.begin(), levels_.end(),
                  [](const PlayerLevel& a, const PlayerLevel& b) { return a.name < b.name; });
    }
    return std::nullopt;
}

int PlayerLevels::TrialLevelIndex() const {
    // One past the last own level: with 12 built-in and 3 own levels, the own ones are 12 to 14
    // and the trial is 15. Storing a new level moves it up by one.
    return OwnLevelIndex(int(levels_.size()));
}

int OwnLevelIndex(int i) {
    return int(LoadAllLevels().size()) + i;
}

}  // namespace content
