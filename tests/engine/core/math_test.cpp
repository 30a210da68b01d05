// Transforms, Euler angles and the seeded random source.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace {
// Compares axis by axis, so a failure names the component that is off. The tolerance is absolute
// and knows nothing of wrap-around: 359.9995 against 0 degrees fails, so angles must come back in
// the range the caller expects.
void ExpectVecNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Angles are pitch, yaw and roll in degrees as x, y and z. A round trip can only return its input
// when pitch stays clear of 90 and 270, where yaw and roll turn about the same axis; the cases
// keep to that.
TEST(EulerAngles, RoundTripAndAxisConventions) {
    const engine::Vec3 cases[] = {{0, 0, 0}, {15, 90, 0}, {0, 60, 0}, {30, 200, 10}, {350, 45, 5}};
    for (const auto& deg : cases) {
        SCOPED_TRACE(testing::Message() << deg.x << "," << deg.y << "," << deg.z);
        ExpectVecNear(engine::EulerFromQuat(engine::QuatFromEuler(deg)), deg);
    }
    // Yaw +90 turns forward (+Z) to +X; pitch +15 tilts forward downwards.
    ExpectVecNear(engine::QuatFromEuler({0, 90, 0}) * engine::Vec3(0, 0, 1), {1, 0, 0});
    // Forward tilted by 15 degrees has y = -sin(15), about -0.26; the sign alone fixes the
    // direction of positive pitch.
    EXPECT_LT((engine::QuatFromEuler({15, 0, 0}) * engine::Vec3(0, 0, 1)).y, 0.0f);
    // Negative angles come back a full turn higher: -10 reads 350 and -90 reads 270.
    ExpectVecNear(engine::EulerFromQuat(engine::QuatFromEuler({-10, -90, 0})), {350, 270, 0});
}

// The parent's yaw of 90 turns the child's local +Z offset of 2 into +X, so (10, 0, 5) plus (2, 1,
// 0) is (12, 1, 5). InverseTransformPoint has to undo exactly that.
TEST(TransformHierarchy, WorldPoseFollowsParentsAndReparentKeepsWorld) {
    engine::Engine e;
    auto& spawn = e.scenes().active().CreateObject("Spawn");
    spawn.transform().SetLocalPose({10, 0, 5}, {0, 90, 0});
    auto& car = e.scenes().active().CreateObject("Car", &spawn.transform());
    car.transform().SetLocalPosition({0, 1, 2});
    ExpectVecNear(car.transform().position(), {12, 1, 5});
    ExpectVecNear(car.transform().forward(), {1, 0, 0});
    ExpectVecNear(spawn.transform().InverseTransformPoint({12, 1, 5}), {0, 1, 2});

    // With no parent left, the local pose must be rewritten to equal the old world pose, or the
    // car would jump to its local (0, 1, 2).
    car.transform().SetParent(nullptr, /*keepWorld=*/true);
    ExpectVecNear(car.transform().position(), {12, 1, 5});
    ExpectVecNear(car.transform().eulerAngles(), {0, 90, 0});
    EXPECT_TRUE(spawn.transform().children().empty());
}

// World values are kept between reads; every way of moving a transform or one of its
// parents must make the kept values of the whole subtree stale.
TEST(TransformHierarchy, KeptWorldValuesFollowEveryChange) {
    // The expected values build on each other, so a step moved or removed changes those after it.
    // Reading the leaf between changes matters too: it refills the kept values, and a change that
    // fails to mark them stale then shows up.
    engine::Engine e;
    auto& scene = e.scenes().active();
    auto& root = scene.CreateObject("Root");
    auto& mid = scene.CreateObject("Mid", &root.transform());
    auto& leaf = scene.CreateObject("Leaf", &mid.transform());
    mid.transform().SetLocalPosition({0, 0, 1});
    leaf.transform().SetLocalPosition({0, 0, 1});
    ExpectVecNear(leaf.transform().position(), {0, 0, 2});  // fills every kept value

    root.transform().SetPosition({5, 0, 0});
    ExpectVecNear(leaf.transform().position(), {5, 0, 2});
    root.transform().SetRotation(engine::QuatFromEuler({0, 90, 0}));
    ExpectVecNear(leaf.transform().position(), {7, 0, 0});
    ExpectVecNear(leaf.transform().forward(), {1, 0, 0});
    // The two yaws cancel, so the leaf faces +Z again. Mid stays at (6, 0, 0), as its own rotation
    // moves only what hangs below it, and the leaf sits one unit further along Z.
    mid.transform().SetLocalEulerAngles({0, -90, 0});
    ExpectVecNear(leaf.transform().forward(), {0, 0, 1});
    ExpectVecNear(leaf.transform().position(), {6, 0, 1});
    // Scaling the root doubles both offsets but not its own position: mid goes to 5 + 2 = 7 on X,
    // the leaf 2 further on Z.
    root.transform().SetLocalScale({2, 2, 2});
    ExpectVecNear(leaf.transform().position(), {7, 0, 2});
    ExpectVecNear(leaf.transform().lossyScale(), {2, 2, 2});

    // Re-parenting without keeping the world pose moves the subtree with its new parent.
    auto& other = scene.CreateObject("Other");
    other.transform().SetLocalPosition({0, 3, 0});
    ExpectVecNear(mid.transform().position(), {7, 0, 0});
    // Mid keeps its local (0, 0, 1) and yaw of -90, which now count from (0, 3, 0). The leaf's
    // local +Z therefore points to -X.
    mid.transform().SetParent(&other.transform());
    ExpectVecNear(mid.transform().position(), {0, 3, 1});
    ExpectVecNear(leaf.transform().position(), {-1, 3, 1});
    // Column 3 of the matrix holds the translation, so the matrix and position() must agree.
    ExpectVecNear(engine::Vec3(leaf.transform().LocalToWorld()[3]), {-1, 3, 1});
    mid.transform().SetParent(nullptr);
    ExpectVecNear(leaf.transform().position(), {-1, 0, 1});
}

TEST(RandomSource, HalfOpenRangeAndSameSeedSameDraws) {
    engine::Random a(7), b(7);
    // Both start outside the drawn range, so the first draw replaces them.
    int lo = 1000, hi = -1;
    // 20000 draws over 500 values give each about 40 hits, enough to expect both ends to turn up;
    // the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 20000; ++i) {
        const int v = a.Range(300, 800);
        ASSERT_EQ(v, b.Range(300, 800));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 300);
    EXPECT_EQ(hi, 799) << "the upper bound is excluded";
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range answers its lower bound";
    EXPECT_EQ(a.Range(0, 1), 0);
}
