#pragma once
// On every vehicle: its two plate labels. The garage's shop writes the plate text into
// them; a car that drives in a level shows its stored plate from its start (`storedFor`).

#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/core/life_token.h"

namespace engine {
class Text3D;
}

namespace game {

class NumberPlate : public engine::Component {
  public:
    engine::Ref<engine::Text3D> FrontPlate;
    engine::Ref<engine::Text3D> BackPlate;
    // Vehicle index whose stored plate text the labels show at start; -1 (default): the
    // labels keep what they are given (the garage's shop fills them).
    int storedFor = -1;
    // The longest plate shown, in characters (the garage's entry takes no more).
    static constexpr std::size_t kMaxLength = 10;

    void OnStart() override;
    // Puts `text` (cut to kMaxLength characters) on both plates.
    void Show(const std::string& text);
};

}  // namespace game
