// Fair hits: every car and every obstacle is hit exactly where it is drawn. The solid
// colliders of each one span the same box as its drawn meshes (to the hull margin), and a
// car keeps the width, length and roof height of its data; a parked car those of its size.
#include <algorithm>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "content/scenes/level_builder.h"
#include "content/scenes/parked_car.h"
#include "content/scenes/vehicle_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/autopilot/collider_outline.h"

using engine::Vec3;
using spoton_test::GameFixture;

namespace {

struct Box {
    Vec3 min{1e9f}, max{-1e9f};
    bool any = false;
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
        any = true;
    }
    void Grow(float by) {
        min -= Vec3(by);
        max += Vec3(by);
    }
};

// What a tree draws and what it is hit by, in the frame of `frame` (the car's root; or
// null: the world). Subtrees named in `skip` (a car's wheels, which roll and steer on
// their rays) are left out.
struct Measured {
    Box drawn, hit;
};

void Measure(const engine::GameObject& obj, const engine::Transform* frame,
             const std::vector<std::string>& skip, Measured& out) {
    if (!obj.activeInHierarchy())
        return;
    if (std::find(skip.begin(), skip.end(), obj.name()) != skip.end())
        return;
    auto into = [frame](const Vec3& world) {
        return frame ? frame->InverseTransformPoint(world) : world;
    };
    const engine::Transform& t = obj.transform();
    for (const auto& c : obj.components()) {
        if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()); r && r->mesh) {
            for (const Vec3& p : r->mesh->positions)
                out.drawn.Add(into(t.TransformPoint(p * r->meshScale)));  // as drawn
        } else if (const auto* col = dynamic_cast<const engine::Collider*>(c.get());
                   col && !col->isTrigger()) {
            Box one;
            for (const Vec3& p : game::ColliderCorners(*col))
                one.Add(into(p));
            if (dynamic_cast<const engine::MeshCollider*>(col))
                one.Grow(engine::MeshCollider::kMargin);  // the hull's skin
            if (one.any) {
                out.hit.Add(one.min);
                out.hit.Add(one.max);
            }
        }
    }
    for (const engine::Transform* child : t.children())
        Measure(child->gameObject(), frame, skip, out);
}

// The hit box matches the drawn box on all six sides, to the hull's margin and 5 mm.
void ExpectSameBox(const Measured& m, const std::string& what) {
    ASSERT_TRUE(m.drawn.any) << what << " draws nothing";
    ASSERT_TRUE(m.hit.any) << what << " has no solid collider";
    const float tolerance = engine::MeshCollider::kMargin + 0.005f;
    const char* axis = "xyz";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.hit.min[i], m.drawn.min[i], tolerance)
            << what << ": the hit box's low " << axis[i] << " side against the drawn one";
        EXPECT_NEAR(m.hit.max[i], m.drawn.max[i], tolerance)
            << what << ": the hit box's high " << axis[i] << " side against the drawn one";
    }
}

class FairHits : public GameFixture {
  protected:
    void SetUp() override { Enter("Garage"); }
};

}  // namespace

TEST_F(FairHits, EveryCarIsHitWhereItIsDrawnAndKeepsItsMeasures) {
    const auto& vehicles = content::LoadAllVehicles();
    for (content::VehicleUse use : {content::VehicleUse::Garage, content::VehicleUse::GamePlay}) {
        const auto templates = content::MakeVehicleTemplates(vehicles, use);
        ASSERT_EQ(templates.size(), vehicles.size());
        for (std::size_t i = 0; i < templates.size(); ++i) {
            engine::GameObject& car = templates[i]->Create(engine);
            const content::VehicleData& d = vehicles[i];
            Measured m;
            // The wheels roll and steer on their rays; the driver and what the driver
            // holds are inside the body (and posed only once the figure's IK has run).
            Measure(car, &car.transform(),
                    {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "Driver", "ExitDriver",
                     "SteeringWheel", "LeftFootTarget", "RightFootTarget"},
                    m);
            ExpectSameBox(m, d.name);
            // The body spans the data's measures: its width, its length, its roof.
            const Vec3 span = m.drawn.max - m.drawn.min;
            EXPECT_NEAR(span.x, d.bodySize.x, 0.02f) << d.name << ": width";
            EXPECT_NEAR(span.z, d.bodySize.z, 0.02f) << d.name << ": length";
            EXPECT_NEAR(m.drawn.max.y, d.bodySize.y, 0.02f) << d.name << ": roof";
            EXPECT_NEAR(m.drawn.min.y, d.rideHeight, 0.02f) << d.name << ": underside";
            car.Destroy();
            engine.Tick();
        }
    }
}

TEST_F(FairHits, EveryObstacleOfEveryLevelIsHitWhereItIsDrawn) {
    const auto& levels = content::LoadAllLevels();
    int obstacles = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject& level = content::MakeLevelTemplate(levels[i], int(i))->Create(engine);
        std::vector<engine::Collider*> colliders;
        level.GetComponentsInChildren(colliders);
        // Each object that is hit, with what it and its children draw.
        std::vector<const engine::GameObject*> seen;
        for (engine::Collider* c : colliders) {
            const engine::GameObject& o = c->gameObject();
            if (c->isTrigger() || o.tag() != "obstacle" ||
                std::find(seen.begin(), seen.end(), &o) != seen.end())
                continue;
            seen.push_back(&o);
            Measured m;
            Measure(o, nullptr, {}, m);
            ExpectSameBox(m, "level " + std::to_string(i + 1) + " " + o.name());
            ++obstacles;
        }
        level.Destroy();
        engine.Tick();
    }
    EXPECT_GT(obstacles, 0);
}

// The parked cars wear the six cars' bodies, each spanning its obstacle's size exactly (the
// roof at the size's height, not above it; the tyres on the ground), and the levels park
// every body style.
TEST_F(FairHits, ParkedCarsAreTheSixBodiesAtTheirObstaclesSize) {
    const auto& levels = content::LoadAllLevels();
    std::vector<int> styles(6, 0);
    int cars = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int nth = 0;
        std::vector<Vec3> sizes;
        for (const content::ObstacleData& o : levels[i].obstacles)
            if (o.kind->carBody) {
                sizes.push_back(o.size);
                ++styles[std::size_t(content::ParkedCarStyle(int(i), nth++))];
            }
        if (sizes.empty())
            continue;
        engine::GameObject& level = content::MakeLevelTemplate(levels[i], int(i))->Create(engine);
        std::size_t k = 0;
        for (const engine::Transform* child : level.transform().children()) {
            const engine::GameObject& o = child->gameObject();
            if (o.name().rfind("Car", 0) != 0 || o.tag() != "obstacle")
                continue;
            ASSERT_LT(k, sizes.size());
            const Vec3 size = sizes[k++];
            // In the car's own frame: its body, glass and wheels.
            Measured m;
            Measure(o, &o.transform(), {}, m);
            const std::string what = "level " + std::to_string(i + 1) + " " + o.name();
            EXPECT_NEAR(m.drawn.max.x - m.drawn.min.x, size.x, 0.02f) << what << ": width";
            EXPECT_NEAR(m.drawn.max.z - m.drawn.min.z, size.z, 0.02f) << what << ": length";
            EXPECT_NEAR(m.drawn.max.y, size.y, 0.02f) << what << ": roof";
            EXPECT_NEAR(m.drawn.min.y, 0.0f, 0.02f) << what << ": tyres on the ground";
            EXPECT_EQ(o.transform().children().size(), 5u) << what << ": glass and four wheels";
            ++cars;
        }
        EXPECT_EQ(k, sizes.size()) << "level " << i + 1 << ": every parked car built";
        level.Destroy();
        engine.Tick();
    }
    EXPECT_GT(cars, 0);
    for (std::size_t s = 0; s < styles.size(); ++s)
        EXPECT_GT(styles[s], 0) << "body style " << s << " is parked somewhere";
}
