/*
 * Turns Bullet's contact manifolds into trigger enters, trigger exits and collision enters by
 * comparing each step with the one before. Update reads the manifolds into scratch lists, then
 * compares these with triggers_ and touching_, the state carried between steps. Those two lists
 * must stay sorted, because set operations and binary searches run on them. CommitTriggerEnter,
 * TakeTriggerPairs and ForgetObject edit them between updates.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_detail::kBody;
using physics_detail::kStatic;
using physics_detail::kTrigger;
using physics_detail::ToGlm;

namespace {

// The children of a compound share their body's serial, so contacts through different children
// fall under one object pair.
uint64_t SerialOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBody)
        return static_cast<const Rigidbody*>(o->getUserPointer())->creationSerial();
    return static_cast<const Collider*>(o->getUserPointer())->creationSerial();
}

// Velocity of a body's material point `p` just before the step (zero for statics).
Vec3 PointVelocity(const Rigidbody* body, const Vec3& p, const Vec3& preV, const Vec3& preW,
                   const Vec3& preCenter) {
    if (!body)
        return Vec3(0.0f);
    // Linear velocity plus spin times lever arm: velocity (1,0,0), spin (0,0,2) and a point 1 m
    // along X from the centre give (1,2,0).
    return preV + glm::cross(preW, p - preCenter);
}

}  // namespace

Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kBody) {
        const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
        const auto& children = rb->children_;
        if (childIndex >= 0 && std::size_t(childIndex) < children.size())
            return children[std::size_t(childIndex)];
        // Without a usable index a single child is still certain; among several the answer is
        // null, and the manifold readers drop that contact.
        return children.size() == 1 ? children.front() : nullptr;
    }
    if (object->getUserIndex() == kStatic || object->getUserIndex() == kTrigger)
        return static_cast<Collider*>(object->getUserPointer());
    return nullptr;
}

// The span views the body's own child list, so it must not be held while children are added or
// removed.
std::span<Collider* const> ContactTracker::BodyColliders(const btCollisionObject* object) {
    if (object->getUserIndex() == kBody)
        return static_cast<const Rigidbody*>(object->getUserPointer())->children_;
    return {};
}

Rigidbody* ContactTracker::OwnerBody(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBody:
            return static_cast<Rigidbody*>(object->getUserPointer());
        case kTrigger:
            return static_cast<Collider*>(object->getUserPointer())->body_;
        default:
            return nullptr;
    }
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, std::vector<TriggerEvent>& exits,
                            std::vector<TriggerEvent>& enters,
                            std::vector<CollisionEvent>& collisions) {
    // Working lists, their storage kept from step to step: a steady step allocates nothing.
    scratch_.now.clear();
    scratch_.candidates.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for a nearby pair that has no contact points.
        if (m->getNumContacts() == 0)
            continue;
        const int k0 = m->getBody0()->getUserIndex();
        const int k1 = m->getBody1()->getUserIndex();
        if (k0 == kTrigger || k1 == kTrigger)
            ReadTriggerManifold(*m);
        else if ((k0 == kBody || k0 == kStatic) && (k1 == kBody || k1 == kStatic))
            ReadContactManifold(*m);
    }
    DiffTriggers(exits, enters);
    DiffCollisions(collisions);
}

// A manifold of a trigger: the colliders overlapping it this step (none for two triggers).
void ContactTracker::ReadTriggerManifold(btPersistentManifold& m) {
    auto& now = scratch_.now;
    const int points = m.getNumContacts();
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const int k0 = o0->getUserIndex();
    const int k1 = o1->getUserIndex();
    // At least one side is a trigger here, so different kinds mean exactly one is. Two triggers
    // record nothing, but their manifold is still cleared below.
    if (k0 != k1) {
        const bool triggerFirst = k0 == kTrigger;
        Collider* trigger = ColliderOf(triggerFirst ? o0 : o1, -1);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m.getContactPoint(p);
            // A positive distance is a gap: Bullet also reports points that are close but do not
            // overlap.
            if (pt.getDistance() > 0.0f)
                continue;
            Collider* other =
                triggerFirst ? ColliderOf(o1, pt.m_index1) : ColliderOf(o0, pt.m_index0);
            if (!other || other->isTrigger())
                continue;
            const uint64_t a = trigger->creationSerial();
            const uint64_t b = other->creationSerial();
            // Several points of one pair give equal entries, which DiffTriggers reduces to one.
            now.push_back({std::min(a, b), std::max(a, b), {trigger, other}});
        }
    }
    // Fresh points every step: a stale point would hold the exit back.
    m.clearManifold();
}

// A manifold of two bodies, or a body and a static collider: its deepest point, as a
// candidate for the pair's collision enter.
void ContactTracker::ReadContactManifold(const btPersistentManifold& m) {
    auto& candidates = scratch_.candidates;
    const int points = m.getNumContacts();
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const int k0 = o0->getUserIndex();
    const int k1 = o1->getUserIndex();
    Rigidbody* b0 = k0 == kBody ? static_cast<Rigidbody*>(o0->getUserPointer()) : nullptr;
    Rigidbody* b1 = k1 == kBody ? static_cast<Rigidbody*>(o1->getUserPointer()) : nullptr;
    const bool dynamic0 = b0 && !b0->isKinematic();
    const bool dynamic1 = b1 && !b1->isKinematic();
    if (!dynamic0 && !dynamic1)
        return;  // kinematic against static or kinematic: no collision
    // The smallest distance is the deepest point, as penetration is negative.
    int best = 0;
    for (int p = 1; p < points; ++p)
        if (m.getContactPoint(p).getDistance() < m.getContactPoint(best).getDistance())
            best = p;
    const btManifoldPoint& pt = m.getContactPoint(best);
    Candidate c;
    c.distance = pt.getDistance();
    // A wider gap cannot start a collision, but the candidate is still recorded because it keeps a
    // touching pair alive.
    c.eligible = c.distance <= kTouchDistance;
    CollisionEvent& e = c.event;
    e.colliderA = ColliderOf(o0, pt.m_index0);
    e.colliderB = ColliderOf(o1, pt.m_index1);
    if (!e.colliderA || !e.colliderB)
        return;
    e.bodyA = b0;
    e.bodyB = b1;
    e.pointOnA = ToGlm(pt.getPositionWorldOnA());
    e.pointOnB = ToGlm(pt.getPositionWorldOnB());
    e.normalOnB = ToGlm(pt.m_normalWorldOnB);
    // Both velocities are taken at one shared point. They come from the values saved before the
    // step, since the solver has already changed the current ones.
    const Vec3 mid = 0.5f * (e.pointOnA + e.pointOnB);
    const Vec3 vA =
        b0 ? PointVelocity(b0, mid, b0->preVelocity_, b0->preAngularVelocity_, b0->preCenter_)
           : Vec3(0.0f);
    const Vec3 vB =
        b1 ? PointVelocity(b1, mid, b1->preVelocity_, b1->preAngularVelocity_, b1->preCenter_)
           : Vec3(0.0f);
    // The full length counts, so sliding adds to the speed as well as approach.
    e.relativeSpeed = glm::length(vA - vB);
    uint64_t s0 = SerialOf(o0);
    uint64_t s1 = SerialOf(o1);
    // Bullet may list a pair either way round; the lower serial becomes side A, so 9 and 4 give
    // the key (4, 9). The normal points from B to A and must flip with the sides.
    if (s0 > s1) {
        std::swap(s0, s1);
        std::swap(e.colliderA, e.colliderB);
        std::swap(e.bodyA, e.bodyB);
        std::swap(e.pointOnA, e.pointOnB);
        e.normalOnB = -e.normalOnB;
    }
    c.key = {s0, s1};
    c.order = candidates.size();
    candidates.push_back(c);
}

// Trigger pairs: diff against the last step.
void ContactTracker::DiffTriggers(std::vector<TriggerEvent>& exits,
                                  std::vector<TriggerEvent>& enters) {
    auto& now = scratch_.now;
    // The set operations below need sorted input, and duplicates would report one overlap several
    // times.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    auto& ended = scratch_.ended;
    auto& begun = scratch_.begun;
    auto& kept = scratch_.kept;
    ended.clear();
    begun.clear();
    kept.clear();
    // If the last step held P and Q and this one has Q and R, then P ended, R began and Q is kept.
    std::set_difference(triggers_.begin(), triggers_.end(), now.begin(), now.end(),
                        std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), triggers_.begin(), triggers_.end(),
                        std::back_inserter(begun));
    std::set_intersection(triggers_.begin(), triggers_.end(), now.begin(), now.end(),
                          std::back_inserter(kept));
    // Pairs that began are left out until CommitTriggerEnter adds them; one that is not committed
    // and still overlaps begins again in the next update.
    triggers_.swap(kept);
    for (const TriggerPair& p : ended)
        exits.push_back(p.pair);
    for (const TriggerPair& p : begun)
        enters.push_back(p.pair);
}

// Collision pairs: one per pair of objects, the deepest point of all their manifolds.
void ContactTracker::DiffCollisions(std::vector<CollisionEvent>& collisions) {
    auto& candidates = scratch_.candidates;
    // (Stable: equal keys keep the manifolds' order. std::stable_sort would allocate.)
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    auto& touching = scratch_.touching;
    auto& started = scratch_.started;
    touching.clear();
    started.clear();
    // Each pass handles one run of equal keys, that is, all manifolds of one object pair.
    for (std::size_t i = 0; i < candidates.size();) {
        std::size_t j = i;
        const Candidate* deepest = &candidates[i];
        bool eligible = false;
        for (; j < candidates.size() && candidates[j].key == candidates[i].key; ++j) {
            eligible = eligible || candidates[j].eligible;
            if (candidates[j].distance < deepest->distance)
                deepest = &candidates[j];
        }
        const ObjectPair key = candidates[i].key;
        const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
        // A pair already touching stays so while it has any candidate, even beyond kTouchDistance,
        // so a small bounce starts no second collision. With no candidate it drops out and may
        // start anew.
        if (was || eligible)
            touching.push_back(key);
        // These pointers lead into candidates, which must not grow or be reordered until the
        // events are copied out.
        if (!was && eligible)
            started.push_back(deepest);
        i = j;
    }
    // Keys were added in ascending order, so the list is ready for the next step's binary search.
    touching_.swap(touching);
    std::sort(started.begin(), started.end(), [](const Candidate* a, const Candidate* b) {
        auto order = [](const Candidate* c) {
            // Events follow the colliders' serials, whereas the keys hold those of the bodies.
            const uint64_t x = c->event.colliderA->creationSerial();
            const uint64_t y = c->event.colliderB->creationSerial();
            // Then by object pair: the order `started` was filled in (a stable sort).
            return std::tuple(std::min(x, y), std::max(x, y), c->key.low, c->key.high);
        };
        return order(a) < order(b);
    });
    for (const Candidate* c : started)
        collisions.push_back(c->event);
}

void ContactTracker::CommitTriggerEnter(const TriggerEvent& pair) {
    const uint64_t a = pair.trigger->creationSerial();
    const uint64_t b = pair.other->creationSerial();
    const TriggerPair p{std::min(a, b), std::max(a, b), pair};
    // Inserting at the lower bound keeps the list sorted, and committing a pair twice leaves one
    // entry.
    auto it = std::lower_bound(triggers_.begin(), triggers_.end(), p);
    if (it == triggers_.end() || !(*it == p))
        triggers_.insert(it, p);
}

std::vector<ContactTracker::TriggerEvent> ContactTracker::TakeTriggerPairs(
    const Collider& collider) {
    std::vector<TriggerEvent> taken;
    // The pairs leave the list here, so the next update reports no exit for them; that is left to
    // the caller.
    std::erase_if(triggers_, [&](const TriggerPair& p) {
        const bool involved = p.pair.trigger == &collider || p.pair.other == &collider;
        if (involved)
            taken.push_back(p.pair);
        return involved;
    });
    return taken;
}

// Takes the serial SerialOf would give: a body's own, not that of a child collider. No event is
// sent.
void ContactTracker::ForgetObject(uint64_t serial) {
    std::erase_if(touching_,
                  [&](const ObjectPair& p) { return p.low == serial || p.high == serial; });
}

// Reports no exits; whatever still overlaps at the next update counts as new.
void ContactTracker::Clear() {
    triggers_.clear();
    touching_.clear();
}

}  // namespace engine
