#include "game/customization/car_custom.h"

namespace game {

engine::Ref<CarCustom> CarCustom::Instance;

void CarCustom::OnCreate() {
    // A destroyed catalogue counts as none.
    if (!Instance)
        Instance = this;
}

}  // namespace game
