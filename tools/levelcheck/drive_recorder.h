#pragma once
// Watches a level being driven, one physics step at a time: how far the car went, how
// often it changed direction, how near its collision boxes came to any obstacle, when it
// reached the finish, and a hash of its pose at every step (two runs drove alike exactly
// when their hashes agree).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "game/autopilot/level_map.h"

namespace levelcheck {

class DriveRecorder : public engine::Component {
  public:
    // Metres the car's root moved over the ground before the finish held it.
    float drivenLength() const { return length_; }
    // Times the car changed between driving forwards and backwards.
    int directionChanges() const { return changes_; }
    // Smallest plan-view distance from any of the car's colliders to any obstacle sharing
    // its height band, metres, over the drive (before the finish held it); a barrier arm
    // or a sliding gate counts where it stands at each step.
    float smallestClearance() const { return clearance_; }
    // Seconds of scaled time from the recorder's first step to the finish's entry.
    std::optional<double> finishTime() const { return finishTime_; }
    // FNV-1a over the car's position and rotation at every step.
    uint64_t hash() const { return hash_; }
    int64_t steps() const { return steps_; }

    void OnPhysicsStep() override;

  private:
    void Mix(const void* bytes, std::size_t size);
    // A car collider as the clearance measure keeps it, made when it is first seen (and
    // again if its scale changes): what its outline is made from, and a box round that.
    struct Part {
        engine::Ref<engine::Collider> collider;
        engine::Vec3 scale{1.0f};  // the collider's lossy scale it was measured at
        // A hull's points in its frame, its centre added; empty for the other shapes
        // (their outline is made from their few corners).
        std::vector<engine::Vec3> points;
        float grow = 0.0f;  // the outline's growth (a hull's margin), metres
        // The collider's own frame: the circle round its outline (centre and radius, the
        // growth at a corner included) and the box round all its points.
        engine::Vec3 localCentre{0.0f};
        float radius = 0.0f;
        engine::Vec3 boxMin{0.0f}, boxMax{0.0f};
    };
    // The part of `collider`, made or made again when needed; null for one without points.
    const Part* PartOf(engine::Collider& collider);
    // The clearance from `collider` to the obstacles and the moving parts, where it may
    // be smaller than the clearance so far.
    void Measure(engine::Collider& collider);
    // The outline as game::ColliderOutline makes it, from the part's points only.
    game::ConvexFootprint Outline(const Part& part);

    std::vector<Part> parts_;                         // the car's colliders seen so far
    std::vector<engine::Vec3> world_;                 // scratch: a part's points in the world
    std::vector<engine::Collider*> colliders_;        // scratch: the car's colliders
    std::vector<const game::ConvexFootprint*> near_;  // scratch: what one collider may be near
    // The moving parts' outlines, made again only when a part has moved.
    struct Mover {
        engine::Ref<engine::Collider> collider;
        engine::Mat4 pose{0.0f};  // its world matrix when the outline was made
        game::ConvexFootprint outline;
    };
    std::vector<Mover> movers_;

    std::optional<game::LevelMap> map_;       // the level's obstacles, read at the first step
    bool started_ = false;                    // the first step was seen
    double startTime_ = 0.0;                  // scaled seconds at the first step
    engine::Vec3 last_{0.0f};                 // the root's position at the previous step, m
    int direction_ = 0;                       // last moving direction: 1, -1, 0 (none yet)
    float length_ = 0.0f;                     // see drivenLength(), metres
    int changes_ = 0;                         // see directionChanges()
    float clearance_ = 1e9f;                  // see smallestClearance(), metres
    std::optional<double> finishTime_;        // see finishTime(), seconds
    uint64_t hash_ = 1469598103934665603ull;  // FNV-1a offset basis
    int64_t steps_ = 0;                       // physics steps seen
};

}  // namespace levelcheck
