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
    // Whether the collider may be nearer to an obstacle than the clearance so far (a
    // circle round it against the obstacles' circles).
    bool Near(engine::Collider& collider);

    // A circle round a car collider's outline, kept in the collider's own frame.
    struct Circle {
        engine::Ref<engine::Collider> collider;
        engine::Vec3 localCentre{0.0f};  // the centre of its points, in its frame
        float radius = 0.0f;             // metres, the outline's growth included
        engine::Vec3 scale{1.0f};        // the collider's lossy scale it was measured at
    };
    std::vector<Circle> circles_;
    std::vector<game::ConvexFootprint> parts_;  // scratch: the moving parts at this step

    std::optional<game::LevelMap> map_;  // the level's obstacles, read at the first step
    std::vector<engine::Ref<engine::Collider>> moving_;  // the colliders of its moving parts
    bool started_ = false;                               // the first step was seen
    double startTime_ = 0.0;                             // scaled seconds at the first step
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
