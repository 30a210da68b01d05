#pragma once
// The inverse-kinematics math the animator runs on transforms: a two-bone limb reaching
// for a point, a bone aimed at a point, and the shortest rotation between directions.
// Analytic (no iteration) and allocation-free.

#include "engine/core/math.h"

namespace engine {

class Transform;

// The shortest rotation that turns direction `from` into direction `to` (neither needs
// unit length; a zero vector gives identity).
Quat FromToRotation(const Vec3& from, const Vec3& to);

// Turns `upper` and then `lower` (world rotations) so that `end` — a child of `lower`,
// which is a child of `upper` — lands on `target`. When `target` is out of reach the limb
// straightens and points at it; when it is closer than the two bones can fold, the end
// stops as near as they fold, on the line towards it. The joint between the bones (elbow, knee)
// bends towards `bendDirection` (world frame), or keeps its current side when that direction lies
// along the limb. Degenerate limbs (a bone of no length) are left as they are.
void SolveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target,
                  const Vec3& bendDirection);

// Turns `bone` (world rotation) towards pointing its +Z at `point`: by `weight` (0..1) of
// the way, and by at most `maxDegrees`.
void AimAt(Transform& bone, const Vec3& point, float weight, float maxDegrees);

}  // namespace engine
