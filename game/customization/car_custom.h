#pragma once
// The customization catalogue: each vehicle's own body texture and the three item lists
// (paint colours, decals, rims). The lists are the same for every vehicle; ownership and
// the fitted item are stored per vehicle in the progress store.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/shared/scene_controllers.h"

namespace game {

// The catalogue's lists, apart from the scene object that holds them in the garage: the
// driving scene dresses a car from the same lists (car_custom_manager.h, SavedLookOf).
struct CarCustomLists {
    // A paint item: its colour (RGBA 0..1) and catalogue data no operation reads.
    struct ColorCustom {
        engine::Color Colors;
        bool isLock = false;
    };
    // A decal item: the button's picture and the whole body texture it puts on.
    struct DecalsCustom {
        std::string DecaleSprite;          // picture shown on the item's button
        engine::TextureRef DecaleTexture;  // replaces the body texture (item 0: none)
        bool isLock = false;
    };
    // A rim item: the button's picture and the texture of the rims material.
    struct RimsCustom {
        std::string sprite;
        engine::TextureRef RimsTexture;
        bool isLock = false;
    };
    // The item families; no operation takes it, the store names families by prefix.
    enum class CustomType { Color = 0, Decals = 1, Rims = 2 };

    std::vector<engine::TextureRef> DefaultTexture;  // by vehicle index
    std::vector<ColorCustom> Colors;                 // paint items
    std::vector<DecalsCustom> Decals;                // decal items; item 0 is "no decal"
    std::vector<RimsCustom> Rims;                    // rim items
};

class CarCustom : public engine::Component, public CarCustomLists {
  public:
    // The catalogue in use: the first live one keeps the role until it is destroyed.
    static CarCustom* Instance(const engine::Engine& e) {
        return SceneControllers::Get<CarCustom>(e);
    }

    void OnCreate() override;
};

}  // namespace game
