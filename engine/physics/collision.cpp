/*
 * Finds the object on the other side of a collision; the rigidbody's object comes first, so
 * hitting a child collider gives the body's object.
 */
#include "engine/physics/collision.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject& Collision::gameObject() const {
    if (rigidbody)
        return rigidbody->gameObject();
    SPOTON_ASSERT(collider != nullptr, "a collision without a collider");
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return gameObject().transform();
}

}  // namespace engine
