#pragma once
// On every garage vehicle: its two plate labels.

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
};

}  // namespace game
