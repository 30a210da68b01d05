#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the
// parent/child hierarchy. Every GameObject owns exactly one Transform. World values are
// worked out from the chain of parents on first request and kept until this transform or
// one of its parents moves (a change marks the whole subtree stale, once).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents this transform. keepWorld: keep the world pose (local values change);
    // otherwise keep the local values. A null parent makes it a root of its scene.
    void SetParent(Transform* parent, bool keepWorld = false);
    bool IsChildOf(const Transform& ancestor) const;

    // Local pose, relative to the parent. Metres, unit quaternion, scale factors.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkStale();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        MarkStale();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkStale();
    }
    // World::transformEdits() when this transform was made or its local pose or parent last
    // changed: an unchanged stamp means an unchanged local pose and parent (and a transform
    // made anew never has the stamp of one gone before it).
    uint32_t editStamp() const { return editStamp_; }
    // Told by a pose watch that has this transform in its chain: from then on its edits
    // count in World::watchedEdits() too.
    void MarkWatched() const { watched_ = true; }

    // Local rotation as Euler angles in degrees, see math.h for the order.
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& deg) {
        localRotation_ = QuatFromEuler(deg);
        MarkStale();
    }
    void SetLocalPose(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale = Vec3(1));

    // World pose.
    const Mat4& LocalToWorld() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }

    // Directions of the local axes in the world (unit length).
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // A descendant by name, or by a path of names "A/B/C" below this transform.
    Transform* Find(std::string_view path) const;

  private:
    friend class World;
    void DetachFromParent();
    // After a change of the local pose or the parent: tells the World (see
    // World::transformEdits) and drops the kept world values of this transform and
    // everything below it. A transform whose values are already stale has a stale subtree
    // too, so the walk stops there.
    void MarkStale();
    void MarkSubtreeStale();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // Kept world values (see MarkStale). A child's kept value is only ever valid while its
    // parent's is, because working out the child's asks the parent for its own.
    mutable Mat4 worldMatrix_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool matrixValid_ = false;
    mutable bool rotationValid_ = false;
    mutable bool watched_ = false;  // see MarkWatched
    // See editStamp: the low 32 bits (they fit the padding after the flags; a pose watch
    // would need 2^32 edits between two of its checks to be fooled).
    uint32_t editStamp_;
};

}  // namespace engine
