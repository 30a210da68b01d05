/*
 * Finds the sun by walking the world's objects in order and stopping at the first enabled Light on
 * a usable object, without comparing brightness; its direction is read from the transform at each
 * call.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

Vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::Sun(const World& world) {
    for (const auto& obj : world.objects()) {
        if (!obj->activeInHierarchy() || obj->isPendingDestroy() || !obj->scene().live())
            continue;
        for (const auto& c : obj->components())
            if (auto* light = dynamic_cast<Light*>(c.get()); light && light->enabled())
                return light;
    }
    return nullptr;
}

}  // namespace engine
