#pragma once
// On every item template's root: the item's picture element and its lock, selected and
// tried marks.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace engine {
class Image;
}

namespace game {

class ButtonElement : public engine::Component {
  public:
    engine::Ref<engine::Image> Image;              // the rim list puts the rim's picture here
    engine::Ref<engine::GameObject> Lock;          // shown while the item is not owned
    engine::Ref<engine::GameObject> SelectedIcon;  // shown on the fitted item
    engine::Ref<engine::GameObject> TriedIcon;     // shown on the item tried on, not owned
};

}  // namespace game
