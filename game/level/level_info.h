#pragma once
// Data on every level template's root: the level's name, its hint and its par as the
// level's data gives them, the level's parking bay, and the scaled time since the level
// was started.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class ParkingBay;

class LevelInfo : public engine::Component {
  public:
    int index = 0;      // the level's index in the level list
    std::string title;  // the level's name
    std::string hint;   // how the level is meant to be solved, one sentence
    int par = 0;        // the time star's par, whole seconds (0: none)
    engine::Ref<ParkingBay> Bay;
    // A check of the level's data (its file's bytes): a recorded run of another version of
    // the level does not fit it. 0: unknown.
    uint64_t dataCheck = 0;

    void OnStart() override;
    // Seconds of scaled time since the level's first frame (0 before it).
    double time() const;

  private:
    double startTime_ = -1.0;  // scaled clock at the level's first frame; < 0 before it
};

// `text` broken into lines of at most `width` characters at spaces (a longer word keeps
// its own line).
std::string WrapText(const std::string& text, std::size_t width);

}  // namespace game
