#pragma once
// Cheap "did this transform move?" check for physics objects whose pose follows their
// transform (static colliders, triggers, bodies moved by code). The core transform has no
// change notification, so a watch remembers the local pose of each link of the parent
// chain and compares them on the next check; a link whose edit stamp is the one captured
// was not touched since, and only a touched one has its pose compared.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Transform;

class PoseWatch {
  public:
    enum class Change {
        None,        // every link has the pose it had at the last Capture
        Moved,       // same chain of parents, some local pose differs
        Reparented,  // the chain of parents is not the one captured (or nothing captured)
    };

    // Remembers `from` and its parents, up to but not including `stop` (null: up to the
    // root of the scene).
    void Capture(const Transform& from, const Transform* stop = nullptr);
    Change Check(const Transform& from, const Transform* stop = nullptr) const;
    void Reset() {
        count_ = 0;
        rest_.clear();
    }

  private:
    struct Link {
        const Transform* transform = nullptr;   // the link (not owned)
        Vec3 position{0.0f};                    // its local position when captured, metres
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // its local rotation when captured
        Vec3 scale{1.0f};                       // its local scale when captured, factors
        uint32_t stamp = 0;                     // its Transform::editStamp() when captured
    };
    const Link& At(std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }

    // From `from` upwards. The first link is kept inline: most colliders sit on a root
    // object or one level below, and a step checks every static collider.
    std::size_t count_ = 0;   // links captured; 0: nothing captured
    Link first_;              // link 0 when count_ > 0
    std::vector<Link> rest_;  // links 1 … count_-1
};

}  // namespace engine
