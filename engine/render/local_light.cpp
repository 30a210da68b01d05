/*
 * Places and aims a lamp through its object's transform.
 */
#include "engine/render/local_light.h"

#include "engine/core/game_object.h"

namespace engine {

Vec3 LocalLight::worldPosition() const {
    return transform().position();
}

Vec3 LocalLight::worldDirection() const {
    const Vec3 d = transform().rotation() * direction;
    const float l = glm::length(d);
    // A zero direction has no unit form, so world +Z stands in.
    return l > 1e-6f ? d / l : Vec3(0, 0, 1);
}

}  // namespace engine
