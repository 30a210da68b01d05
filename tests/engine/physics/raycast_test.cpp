// Ray casts: distance limits, layer masks, triggers, compound bodies, moved statics, the
// hit-or-miss query against hulls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

using engine::PhysicsWorld;
using engine::QueryTriggers;
using engine::Vec3;

namespace {

// Asks the physics world questions (closest hit, hit or miss, sphere overlap, bounds overlap) and
// compares the answers with distances worked out by hand or with each other. Many queries follow a
// transform change with no step between, so they depend on the world taking in moved objects when
// it is asked. Masks and trigger settings are applied per collider, even inside a compound. The
// later tests build point clouds for convex hulls, fire repeatable pseudo-random rays at them, and
// compare a hull with one made directly by Bullet.
class Raycasts : public spoton_test::PhysicsFixture {
  protected:
    // Along +Z from the origin: a trigger at 5, a wall at 10, a layer-3 wall at 20.
    void BuildRange() {
        Trigger("Gate", Vec3(0, 0, 5));
        StaticBox("Wall", Vec3(0, 0, 10));
        StaticBox("Far", Vec3(0, 0, 20)).SetLayer(3);
    }
};

struct RayRow {
    const char* name;
    float maxDistance;
    uint32_t layerMask;
    QueryTriggers triggers;
    const char* expectHit;  // object name, or null for a miss
    // Measured to the near face, half a metre before the centre of a unit box; not read when
    // expectHit is null.
    float expectDistance;
};

class RaycastTable : public Raycasts, public ::testing::WithParamInterface<RayRow> {};

TEST_P(RaycastTable, HitsTheClosestColliderItMaySee) {
    const RayRow& r = GetParam();
    BuildRange();
    engine::RaycastHit hit;
    // The direction has length 2 on purpose: limits and reported distances are in metres, not
    // multiples of the direction. The wall's face is thus at 9.5, not 4.75.
    const bool got =
        pw.Raycast(Vec3(0), Vec3(0, 0, 2), hit, r.maxDistance, r.layerMask, r.triggers);
    EXPECT_EQ(pw.Raycast(Vec3(0), Vec3(0, 0, 2), r.maxDistance, r.layerMask, r.triggers), got)
        << "the overload without a hit agrees";
    if (!r.expectHit) {
        EXPECT_FALSE(got) << r.name;
        // A miss must leave the collider null, so callers can test it as well as the return value.
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(got) << r.name;
    EXPECT_EQ(hit.collider->gameObject().name(), r.expectHit) << r.name;
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, r.expectDistance, 1e-3f) << r.name;
    EXPECT_NEAR(hit.point.z, r.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

// The rows bracket the wall's face at 9.5 with limits of 9.0 and 9.6, and 15 falls short of the
// far wall's face at 19.5. The empty mask is tried with triggers included, to show that the mask
// applies to them too.
INSTANTIATE_TEST_SUITE_P(
    Raycasts, RaycastTable,
    ::testing::Values(
        RayRow{"unbounded ray passes the trigger", PhysicsWorld::kUnbounded,
               PhysicsWorld::kAllLayers, QueryTriggers::Ignore, "Wall", 9.5f},
        RayRow{"short ray stops before the wall", 9.0f, PhysicsWorld::kAllLayers,
               QueryTriggers::Ignore, nullptr, 0},
        RayRow{"just long enough", 9.6f, PhysicsWorld::kAllLayers, QueryTriggers::Ignore, "Wall",
               9.5f},
        RayRow{"triggers when asked", PhysicsWorld::kUnbounded, PhysicsWorld::kAllLayers,
               QueryTriggers::Collide, "Gate", 4.5f},
        RayRow{"layer 3 only", PhysicsWorld::kUnbounded, 1u << 3, QueryTriggers::Ignore, "Far",
               19.5f},
        RayRow{"no layer at all", PhysicsWorld::kUnbounded, 0u, QueryTriggers::Collide, nullptr, 0},
        RayRow{"layer 3 too short", 15.0f, 1u << 3, QueryTriggers::Ignore, nullptr, 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
        // replaced. A new row needs a unique name without other punctuation.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(Raycasts, ChildOfACompoundIsFilteredByItsOwnLayer) {
    auto& car = Object("Car", Vec3(0, 0, 10));
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& front = StaticBox("Front", Vec3(0, 0, -1), Vec3(1), &car);
    StaticBox("Rear", Vec3(0, 0, 1), Vec3(1), &car);
    front.SetLayer(2);  // e.g. a bumper the ray should look through
    engine::RaycastHit hit;
    // The mask leaves out layer 2 alone, so the front part (near face at 8.5) is passed and the
    // rear one (centre 11, near face 10.5) is hit. Filtering by body would lose both or stop at
    // the front.
    ASSERT_TRUE(pw.Raycast(Vec3(0), Vec3(0, 0, 1), hit, PhysicsWorld::kUnbounded, ~(1u << 2)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Rear");
    EXPECT_EQ(hit.transform, &car.transform());
    EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
}

TEST_F(Raycasts, StaticColliderMovedByItsTransformIsHitWhereItNowIs) {
    auto& level = Object("Level", Vec3(0));
    auto& wall = StaticBox("Wall", Vec3(0, 0, 10), Vec3(1), &level);
    ASSERT_TRUE(pw.Raycast(Vec3(0), Vec3(0, 0, 1)));
    level.transform().SetPosition(Vec3(5, 0, 0));  // the parent moves, the wall with it
    EXPECT_FALSE(pw.Raycast(Vec3(0), Vec3(0, 0, 1))) << "not where it was";
    engine::RaycastHit hit;
    // The parent's move carries the wall to x = 5 with its depth unchanged, so the distance is
    // again 9.5.
    ASSERT_TRUE(pw.Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    wall.transform().SetLocalEulerAngles(Vec3(0, 45, 0));  // turned in place
    ASSERT_TRUE(pw.Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    // Turned by 45 degrees, the unit box reaches half its diagonal, √0.5 = 0.707, towards the ray,
    // so the hit is at 9.293.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.5f), 1e-3f) << "a corner faces the ray";

    // And a falling body lands on it at its new place.
    auto& box = BodyBox("Box", Vec3(5, 3, 10), Vec3(0.5f));
    Step(100);
    // The wall's top is at 0.5 and the small box has half height 0.25, so its centre settles near
    // 0.75.
    EXPECT_NEAR(box.transform().position().y, 0.5f + 0.25f, 0.1f);
}

TEST_F(Raycasts, StaticMovedUnderASleepingBodyWakesIt) {
    auto& floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    auto& box = BodyBox("Box", Vec3(0, 0.5f, 0));
    Step(200);
    // The rest of the test means something only if the body is really asleep: Bullet doesn't move
    // a sleeping body, so unless it is woken it would hang in the air.
    ASSERT_TRUE(box.GetComponent<engine::Rigidbody>()->IsSleeping());
    floor.transform().SetPosition(Vec3(0, -2.5f, 0));  // the floor drops away
    // The floor's top is now at -2, so the box falls 2 m in about 0.64 s, or 32 steps, and the
    // rest are for settling at -1.5.
    Step(50);
    EXPECT_NEAR(box.transform().position().y, -1.5f, 0.05f) << "fell onto it again";
}

TEST_F(Raycasts, SphereChecksFindWhatASphereTouchesOrSitsInside) {
    StaticBox("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));  // x, y -1..1, z 9..11
    auto& other = StaticBox("OtherLayer", Vec3(10, 0, 0), Vec3(2));
    other.SetLayer(5);
    Trigger("Zone", Vec3(-10, 0, 0), Vec3(2));
    auto& body = BodyBox("Body", Vec3(0, 0, -10), Vec3(1));
    body.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    // In the diagonal row the sphere's bounding box reaches x = y = 1.1 and overlaps the wall, but
    // its centre is 0.85 m from the edge at (1, 1), more than the radius of 0.5. A test on bounds
    // alone would wrongly report a hit. The last row shows that a zero radius finds nothing even
    // inside a box.
    const struct {
        Vec3 centre;
        float radius;
        uint32_t mask;
        engine::QueryTriggers triggers;
        bool hit;
        const char* why;
    } cases[] = {
        {{0, 0, 7}, 1.0f, ~0u, engine::QueryTriggers::Ignore, false, "1 m short of the wall"},
        {{0, 0, 8.2f}, 1.0f, ~0u, engine::QueryTriggers::Ignore, true, "cuts into its face"},
        {{0, 0, 10}, 0.3f, ~0u, engine::QueryTriggers::Ignore, true, "wholly inside it"},
        {{1.6f, 1.6f, 10},
         0.5f,
         ~0u,
         engine::QueryTriggers::Ignore,
         false,
         "off the edge, diagonally"},
        {{10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Ignore, true, "inside a layer-5 box"},
        {{10, 0, 0}, 0.3f, ~(1u << 5), engine::QueryTriggers::Ignore, false, "layer 5 masked out"},
        {{-10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Ignore, false, "triggers left out"},
        {{-10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Collide, true, "triggers asked for"},
        {{0, 0, -10}, 0.2f, ~0u, engine::QueryTriggers::Ignore, true, "inside a kinematic body"},
        {{0, 0, 10}, 0.0f, ~0u, engine::QueryTriggers::Ignore, false, "no radius"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw.CheckSphere(c.centre, c.radius, c.mask, c.triggers), c.hit) << c.why;
    body.transform().SetPosition(Vec3(0, 0, -20));
    // The kinematic body's new place must count at once, without a step.
    EXPECT_FALSE(pw.CheckSphere(Vec3(0, 0, -10), 0.2f)) << "the body has moved away";
}

TEST_F(Raycasts, BoundsQueriesSeeWhatARayInTheBoxCouldHit) {
    StaticBox("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));  // x, y -1..1, z 9..11
    StaticBox("OtherLayer", Vec3(10, 0, 0), Vec3(2)).SetLayer(5);
    Trigger("Zone", Vec3(-10, 0, 0), Vec3(2));
    // A car whose two parts are both on layer 2, as the player's own car is to its sensors.
    auto& car = Object("Car", Vec3(0, 0, -10));
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    StaticBox("Front", Vec3(0, 0, -1), Vec3(1), &car).SetLayer(2);
    StaticBox("Rear", Vec3(0, 0, 1), Vec3(1), &car).SetLayer(2);
    // This query may answer yes where no shape is touched, since it looks at bounds, but it must
    // not answer no where a ray inside the box would hit. The third row swaps the corners, so min
    // and max need not be ordered.
    const struct {
        Vec3 min, max;
        uint32_t mask;
        QueryTriggers triggers;
        bool hit;
        const char* why;
    } cases[] = {
        {{-1, -1, 0}, {1, 1, 7}, ~0u, QueryTriggers::Ignore, false, "short of the wall"},
        {{-1, -1, 0}, {1, 1, 9.5f}, ~0u, QueryTriggers::Ignore, true, "reaches into it"},
        {{1, 1, 9.5f}, {-1, -1, 0}, ~0u, QueryTriggers::Ignore, true, "corners either way round"},
        {{9, -1, -1}, {11, 1, 1}, ~0u, QueryTriggers::Ignore, true, "round a layer-5 box"},
        {{9, -1, -1}, {11, 1, 1}, ~(1u << 5), QueryTriggers::Ignore, false, "layer 5 masked out"},
        {{-11, -1, -1}, {-9, 1, 1}, ~0u, QueryTriggers::Ignore, false, "triggers left out"},
        {{-11, -1, -1}, {-9, 1, 1}, ~0u, QueryTriggers::Collide, true, "triggers asked for"},
        {{-1, -1, -12}, {1, 1, -8}, ~0u, QueryTriggers::Ignore, true, "round the car"},
        {{-1, -1, -12},
         {1, 1, -8},
         ~(1u << 2),
         QueryTriggers::Ignore,
         false,
         "the car's layer masked out"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pw.AnyBoundsIn(c.min, c.max, c.mask, c.triggers), c.hit) << c.why;
        // Never false where a ray inside the box hits: its diagonal.
        if (pw.Raycast(c.min, c.max - c.min, glm::length(c.max - c.min), c.mask, c.triggers)) {
            // The line above has checked the query against c.hit, so a ray hit in a row that
            // expects false shows that the table itself breaks the rule.
            EXPECT_TRUE(c.hit) << c.why;
        }
    }
    // The car's layer masked out, a ray through it goes on to the wall behind.
    engine::RaycastHit hit;
    ASSERT_TRUE(
        pw.Raycast(Vec3(0, 0, -20), Vec3(0, 0, 1), hit, PhysicsWorld::kUnbounded, ~(1u << 2)));
    // With both car parts masked out, the ray from z = -20 passes the car at -10 and reaches the
    // wall.
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    car.transform().SetPosition(Vec3(0, 0, 30));
    EXPECT_FALSE(pw.AnyBoundsIn(Vec3(-1, -1, -12), Vec3(1, 1, -8))) << "the car has moved away";
}

}  // namespace

namespace {

// A car-like hull: rounded sections (`round` points each) at `stations` along Z, a box of
// `w` x `h` x `l` with its corners rounded by `r`; and a greenhouse narrowing upwards.
std::vector<Vec3> RoundedBody(float w, float h, float l, float r, int stations, int round) {
    std::vector<Vec3> points;
    for (int s = 0; s < stations; ++s) {
        // Runs from 0 at one end to 1 at the other, so at least two stations are needed to avoid
        // dividing by zero.
        const float t = float(s) / float(stations - 1);
        const float z = (t - 0.5f) * l;
        // Full width in the middle and 0.7 of it at both ends. The fourth power keeps the sides
        // nearly straight: a quarter of the way along, the factor is still 0.98.
        const float taper = 1.0f - 0.3f * std::pow(std::abs(2.0f * t - 1.0f), 4.0f);
        for (int k = 0; k < round; ++k) {
            const float a = 6.2831853f * float(k) / float(round);
            // Picks the centre of the corner arc for this quadrant. With w = 1.8 and r = 0.25 it
            // lies at x = 0.65 or -0.65, and the arc reaches 0.9. The radius must not exceed half
            // of w or h, or the centres would swap sides.
            const float cx = (w * 0.5f - r) * (std::cos(a) >= 0 ? 1.0f : -1.0f);
            const float cy = (h * 0.5f - r) * (std::sin(a) >= 0 ? 1.0f : -1.0f);
            // Only x is tapered, and adding half the height puts the underside at y = 0 instead of
            // centring the body on its origin.
            points.emplace_back((cx + r * std::cos(a)) * taper, cy + r * std::sin(a) + h * 0.5f, z);
        }
    }
    return points;
}

// Lays points on the two sloping sides only, at nine heights from y0 to y1; the convex hull closes
// the roof and the ends. Width goes from w to top, and length shrinks from l to half of l.
std::vector<Vec3> Greenhouse(float w, float top, float l, float y0, float y1) {
    std::vector<Vec3> points;
    for (int s = 0; s <= 8; ++s) {
        const float y = y0 + (y1 - y0) * float(s) / 8.0f;
        const float f = float(s) / 8.0f;
        const float half = (w + (top - w) * f) * 0.5f;
        // Half the length at this height: for l = 2.4 it goes from 1.2 at the bottom to 0.6 at the
        // top.
        const float len = (l + (l * 0.5f - l) * f) * 0.5f;
        for (int k = 0; k <= 10; ++k) {
            const float z = -len + 2.0f * len * float(k) / 10.0f;
            points.emplace_back(-half, y, z);
            points.emplace_back(half, y, z);
        }
    }
    return points;
}

// A small deterministic generator (the same rays on every machine).
struct Lcg {
    // A fixed start makes a new generator repeat the same sequence of numbers.
    uint32_t state = 12345;
    float Next() {  // 0..1
        // Unsigned arithmetic wraps at 2^32, which is well defined and serves as the generator's
        // modulus.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays
        // below 1. The low bits of such a generator are also its least random.
        return float(state >> 8) / float(1u << 24);
    }
    float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

}  // namespace

TEST_F(Raycasts, TheHitOrMissQueryAgreesWithTheClosestHitAroundHulls) {
    // A turned car of two hulls on a body (its cabin on a layer some rays look through), and
    // a standalone hull beside it.
    auto& car = Object("Car", Vec3(2, 0, 5));
    car.transform().SetLocalEulerAngles(Vec3(0, 30, 4));
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& lower = Object("Lower", Vec3(0, 0.3f, 0), &car);
    lower.AddComponent<engine::MeshCollider>(RoundedBody(1.8f, 0.8f, 4.4f, 0.25f, 40, 32));
    auto& cabin = Object("Cabin", Vec3(0), &car);
    cabin.AddComponent<engine::MeshCollider>(Greenhouse(1.6f, 1.1f, 2.4f, 1.1f, 1.5f));
    cabin.SetLayer(3);
    auto& post = Object("Post", Vec3(-3, 0, 2));
    post.transform().SetLocalEulerAngles(Vec3(20, 0, 10));
    post.AddComponent<engine::MeshCollider>(RoundedBody(0.6f, 2.0f, 0.6f, 0.2f, 6, 24));

    Lcg random;
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        // From somewhere round the scene towards a point near one of the shapes, some
        // rays stopping short.
        const Vec3 from(random.In(-12, 12), random.In(-1, 6), random.In(-8, 18));
        // Every third ray aims near the post and the others near the car, so both the standalone
        // hull and the compound are tried.
        const Vec3 near = i % 3 == 0 ? Vec3(-3, 1, 2) : Vec3(2, 0.8f, 5);
        const Vec3 towards =
            near + Vec3(random.In(-2.5f, 2.5f), random.In(-1, 1.2f), random.In(-2.5f, 2.5f));
        // A limit of 0.6 to 1.6 times the way to the aimed point makes some rays end before the
        // shape and others run on through it.
        const float length = glm::length(towards - from) * random.In(0.6f, 1.6f);
        // Every fourth ray ignores layer 3, the cabin, so the two queries must also agree on
        // filtering by child.
        const uint32_t mask = i % 4 == 0 ? ~(1u << 3) : PhysicsWorld::kAllLayers;
        engine::RaycastHit hit;
        const bool closest = pw.Raycast(from, towards - from, hit, length, mask);
        ASSERT_EQ(pw.Raycast(from, towards - from, length, mask), closest)
            << "ray " << i << " from " << from.x << " " << from.y << " " << from.z;
        (closest ? hits : misses)++;
    }
    // Agreement would prove little if nearly all rays hit or nearly all missed, so each outcome
    // must make up more than a fifth of the 3000.
    EXPECT_GT(hits, 600);
    EXPECT_GT(misses, 600);
}

TEST_F(Raycasts, AHullKeepsTheCornersOfItsPointsAndNoMore) {
    // The hull's shape is Bullet's own optimised hull of the same points: the physics of a
    // hull collider is what it always was.
    const std::vector<Vec3> points = RoundedBody(1.8f, 0.8f, 4.4f, 0.25f, 20, 24);
    auto& o = Object("Hull", Vec3(0));
    o.AddComponent<engine::MeshCollider>(points);
    ASSERT_TRUE(pw.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));  // places it
    const btCollisionObjectArray& objects = pw.bullet().getCollisionObjectArray();
    ASSERT_EQ(objects.size(), 1);
    // The cast gives null for any other kind of shape, which the assertion below turns into a
    // failure before the pointer is used.
    const auto* shape = dynamic_cast<const btConvexHullShape*>(objects[0]->getCollisionShape());
    ASSERT_NE(shape, nullptr);
    // Passing false to addPoint puts off the bounds update, so recalcLocalAabb has to follow the
    // loop. The hull is then reduced to its corners, and the collider's margin is set so that
    // bounds can be compared too.
    btConvexHullShape reference;
    for (const Vec3& p : points)
        reference.addPoint(btVector3(p.x, p.y, p.z), false);
    reference.recalcLocalAabb();
    reference.optimizeConvexHull();
    reference.setMargin(engine::MeshCollider::kMargin);
    // Equal counts are asserted first so that the loop can't index past the end of the reference.
    // The loop then compares exact values in order, not just the same set of corners.
    ASSERT_EQ(shape->getNumPoints(), reference.getNumPoints());
    for (int i = 0; i < shape->getNumPoints(); ++i)
        EXPECT_EQ(shape->getUnscaledPoints()[i], reference.getUnscaledPoints()[i]) << i;
    EXPECT_EQ(shape->getMargin(), reference.getMargin());
    btVector3 lo, hi, refLo, refHi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    reference.getAabb(btTransform::getIdentity(), refLo, refHi);
    EXPECT_EQ(lo, refLo);
    EXPECT_EQ(hi, refHi);

    // Its core lies inside it: seen from far off on either side, the hull comes before each
    // corner of the core.
    ASSERT_EQ(shape->getUserIndex(), engine::physics_detail::kCoredHull);
    // This static cast is valid only because the user index has just been checked to mark a cored
    // hull.
    const auto* cored = static_cast<const engine::physics_detail::CoredHullShape*>(shape);
    const Vec3 cmin = engine::physics_detail::ToGlm(cored->coreMin);
    const Vec3 cmax = engine::physics_detail::ToGlm(cored->coreMax);
    ASSERT_LT(cmin.x, cmax.x);
    const Vec3 size = cmax - cmin, full = engine::physics_detail::ToGlm(refHi - refLo);
    // A tiny core would pass the inside test below with ease, so it must fill over 30 percent of
    // the hull's bounding box.
    EXPECT_GT(size.x * size.y * size.z, 0.3f * full.x * full.y * full.z) << "not a sliver";
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the index choose max over min for x, y and z: corner 5 is max x, min
        // y, max z.
        const Vec3 c(corner & 1 ? cmax.x : cmin.x, corner & 2 ? cmax.y : cmin.y,
                     corner & 4 ? cmax.z : cmin.z);
        for (const Vec3& d : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 1, 1)}) {
            for (const float side : {-1.0f, 1.0f}) {
                // The start is 10 m away along an axis, or 17.3 m along the unnormalised diagonal,
                // so it lies outside the 4.4 m long hull and within the 30 m limit.
                const Vec3 from = c + d * (10.0f * side);
                engine::RaycastHit hit;
                ASSERT_TRUE(pw.Raycast(from, c - from, hit, 30.0f)) << corner;
                // Meeting the surface before the corner from both ends of a line puts the corner
                // between the two surface points, which in a convex shape means inside.
                EXPECT_LT(hit.distance, glm::length(c - from)) << "corner " << corner;
            }
        }
    }
}
