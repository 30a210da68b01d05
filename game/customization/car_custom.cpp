#include "game/customization/car_custom.h"

namespace game {

void CarCustom::OnCreate() {
    // A destroyed catalogue counts as none.
    if (!Instance(engine()))
        SceneControllers::Set(*this);
}

}  // namespace game
