/*
 * Treats the local pose as the source of truth and derives world values on demand: getters climb
 * the parents and cache the matrix and rotation, while setters write local values, going through
 * the parent's inverse when given world ones. Each change ends in MarkStale, which stamps the
 * edit, informs the World and clears the caches below. Code that changes a local value or the
 * parent without it would leave outdated world poses in use.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform::Transform(GameObject& owner)
    : owner_(owner), editStamp_(uint32_t(owner.world().NoteTransformEdit())) {}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    SPOTON_ASSERT(parent != this, "a transform cannot be its own parent");
    SPOTON_ASSERT(!parent || !parent->IsChildOf(*this), "re-parenting would make a cycle");
    if (parent == parent_)
        return;
    // Read while the old parent is still attached; after the detach these calls would return the
    // local pose.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    // A former root returns early from DetachFromParent, so this call is what drops its caches.
    MarkStale();
    // Position and rotation are restored but the local scale stays, so the world size follows the
    // new parent.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_.OnParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkStale();
}

void Transform::MarkStale() {
    World& world = owner_.world();
    editStamp_ = uint32_t(world.NoteTransformEdit());
    if (watched_)
        world.NoteWatchedEdit();
    MarkSubtreeStale();
}

void Transform::MarkSubtreeStale() {
    // Both flags must be down to stop here: while one value is cached, a descendant may hold it
    // too.
    if (!matrixValid_ && !rotationValid_)
        return;
    matrixValid_ = false;
    rotationValid_ = false;
    for (Transform* child : children_)
        child->MarkSubtreeStale();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::SetLocalPose(const Vec3& p, const Vec3& eulerDegrees, const Vec3& s) {
    localPosition_ = p;
    localRotation_ = QuatFromEuler(eulerDegrees);
    localScale_ = s;
    MarkStale();
}

const Mat4& Transform::LocalToWorld() const {
    if (!matrixValid_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and x
        // position 5, local x 1 lands at 2 * 1 + 5 = 7.
        const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) *
                           glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->LocalToWorld() * local : local;
        matrixValid_ = true;
    }
    return worldMatrix_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (!rotationValid_) {
        worldRotation_ =
            parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationValid_ = true;
    }
    return worldRotation_;
}

// Multiplies factors per axis and ignores rotation: (2, 1, 1) above (1, 1, 3) gives (2, 1, 3).
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkStale();
}

void Transform::SetRotation(const Quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkStale();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

// Needs non-zero scale factors along the whole chain, as the matrix has no inverse otherwise.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        // A failed deeper search moves on to the next sibling, so for "A/B" a second child named A
        // is tried when the first has no B.
        if (Transform* t = child->Find(path.substr(slash + 1)))
            return t;
    }
    return nullptr;
}

}  // namespace engine
