#pragma once
// A row of three star images: the first `count` show the earned picture, the rest the
// missed one. The level-complete panel shows a win's stars with it, and every level
// button of the garage's grid the best stars of its level. The images and the two
// picture names are set by the scene; the row only swaps pictures and never hides itself
// or its images (whoever holds it decides whether it is shown).

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace engine {
class Image;
}

namespace game {

class StarRow : public engine::Component {
  public:
    static constexpr int kStars = 3;
    std::array<engine::Ref<engine::Image>, kStars> Stars;  // scene: left to right
    std::string earnedSprite;                              // scene: an earned star's picture
    std::string missedSprite;                              // scene: a missed star's picture

    // Shows `count` earned stars (held to 0..3), then missed ones.
    void ShowStars(int count);
    // The earned stars shown (0 until ShowStars is called).
    int shown() const { return shown_; }

  private:
    int shown_ = 0;
};

}  // namespace game
