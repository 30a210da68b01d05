#pragma once
// The player's own levels: one level file each (NAME.json, the format of the built-in
// levels) in the levels folder under the game's data folder. They are read through the
// same validating reader as the built-in levels; a file that does not read is left out of
// the list and logged with the file and field. The list is read when the service is made
// and again after every Store.
//
// The driving scene plays them after the built-in levels: own level i is level index
// LoadAllLevels().size() + i (see OwnLevelIndex).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/level_data.h"

namespace engine {
class Engine;
}

namespace content {

struct PlayerLevel {
    std::string name;  // the file's name without ".json"
    LevelData data;
};

class PlayerLevels {
  public:
    // Largest level file read, bytes (a level of kMaxObstacles obstacles is about 6 KiB).
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    // Most levels kept; Store refuses more.
    static constexpr std::size_t kMaxLevels = 200;

    // The levels in `folder` (made on the first Store when missing).
    explicit PlayerLevels(std::filesystem::path folder);
    // Levels held in memory only, never written (the check's engines).
    explicit PlayerLevels(std::vector<PlayerLevel> levels);

    // The service of `engine`, or null when none was provided.
    static PlayerLevels* Of(const engine::Engine& engine);

    // Sorted by name.
    const std::vector<PlayerLevel>& levels() const { return levels_; }
    // The position of `name` in levels(), or -1.
    int Find(std::string_view name) const;
    const std::filesystem::path& folder() const { return folder_; }

    // Writes `json` (a level file's text, validated here again) as NAME.json, replacing a
    // level of that name; `*replaced` tells whether one was. Nothing: stored; else why not.
    std::optional<std::string> Store(std::string_view name, std::string_view json,
                                     bool* replaced = nullptr);
    // Reads the list from the folder again.
    void Reload();

    // A level to test-drive before it is saved (the editor's draft): the driving scene
    // plays it as the level after the saved ones (TrialLevelIndex) until it is cleared.
    void SetTrial(std::optional<LevelData> level) { trial_ = std::move(level); }
    const std::optional<LevelData>& trial() const { return trial_; }
    int TrialLevelIndex() const;

  private:
    std::filesystem::path folder_;  // empty: in memory
    std::vector<PlayerLevel> levels_;
    std::optional<LevelData> trial_;
};

// The driving scene's level index of own level `i`.
int OwnLevelIndex(int i);

// Reads a whole file of at most `maxBytes` into `text`. Nothing: read; else why not
// ("… is larger than 256 KiB", "cannot open …").
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& text);

}  // namespace content
