#pragma once
// The player's whole persistent state: coins, unlocks, selections, customizations and
// settings, as integers and strings under fixed keys in the engine's preferences store.
// Nothing caches a stored value: every reader asks at the moment it needs the value, and
// every writer writes at once (a write is visible to the next read).
//
// Keys with indices are a prefix followed by the decimal index, no separator:
// "Levels4", "Vehicles2"; per-item keys append the vehicle index, then the item index:
// "Color30" is paint item 0 of vehicle 3.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class Prefs;
}  // namespace engine

namespace game {

class ProgressStore {
  public:
    // --- key strings
    static constexpr std::string_view kFirstRun = "FirstRun";  // 1 once seeded
    static constexpr std::string_view kCoins = "CC";           // coin balance
    static constexpr std::string_view kSound = "Sound";        // effects on (1) / off (0)
    static constexpr std::string_view kMusic = "Music";        // garage music on / off
    static constexpr std::string_view kControls = "Controls";  // 0 buttons, 1 wheel, 2 tilt
    static constexpr std::string_view kSelectedCar = "SelectedCar";
    static constexpr std::string_view kSelectedLevel = "SelectedLevel";
    static constexpr std::string_view kCurrentLevel = "CurrentLevel";
    static constexpr std::string_view kLevels = "Levels";      // + level index: unlocked
    static constexpr std::string_view kVehicles = "Vehicles";  // + vehicle index: owned
    static constexpr std::string_view kColor = "Color";        // + v: fitted; + v + i: owned
    static constexpr std::string_view kDecals = "Decals";      // + v: fitted; + v + i: owned
    static constexpr std::string_view kDecalsEquiped = "DecalsEquiped";  // + v: decal shown
    static constexpr std::string_view kRims = "Rims";                // + v: fitted; + v + i: owned
    static constexpr std::string_view kNumberPlate = "NumberPlate";  // + v: plate text
    // + level index: the most stars (1..3) any win of the level earned; absent before the
    // first win, never lowered.
    static constexpr std::string_view kStars = "Stars";
    // + level index: the quickest win of the level, whole seconds rounded up; absent
    // before the first win, never raised.
    static constexpr std::string_view kBestTime = "BestTime";

    // The first-run seeding covers these vehicles' item 0 of each catalogue.
    static constexpr int kSeededVehicles = 6;

    explicit ProgressStore(engine::Prefs& prefs) : prefs_(&prefs) {}
    // The store of the engine that runs `component`.
    static ProgressStore Of(const engine::Component& component);

    // 0 when the key was never written (or holds text).
    int32_t GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    // Empty when the key was never written (or holds an integer).
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    // Whether the key was ever written (with either kind of value).
    bool HasKey(std::string_view key) const;
    // Asks the preferences store to write everything to the device now.
    void Flush();

    // a + b held to the 32-bit range: a balance edited to the limit must not wrap round
    // (or overflow) when a reward lands on it.
    static int32_t ClampedSum(int64_t a, int64_t b);

    // prefix + index in decimal ("Levels" + 4 = "Levels4").
    static std::string Key(std::string_view prefix, int index);
    // prefix + vehicle + item in decimal ("Color" + 3 + 0 = "Color30").
    static std::string Key(std::string_view prefix, int vehicle, int item);

    // First-run seeding, run by the garage start-up as its very first step. When
    // "FirstRun" reads 0 it writes, in this order and all as 1: "Levels0", "Vehicles0",
    // "Color00".."Color50", "Decals00".."Decals50", "Rims00".."Rims50", "Music",
    // "Sound"; calls setControls(1) (the garage's control selection, which stores
    // "Controls" = 1); and stores "FirstRun" = 1 last, so that a seeding cut short by a
    // crash runs again at the next start. Returns whether it ran.
    bool RunFirstRunSeeding(const std::function<void(int)>& setControls);

  private:
    engine::Prefs* prefs_;
};

}  // namespace game
