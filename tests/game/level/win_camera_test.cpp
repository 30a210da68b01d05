// The win sequence as the camera films it, on every level with the real car parked in the
// real bay: the camera's spot is clear of every collider, the whole car is in its view
// with nothing in the way, the driver getting out never stands between the lens and the
// car nor walks into anything, and no figure's head or body shows through the roof.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/vehicle_bounds.h"
#include "game/camera/win_shot.h"
#include "game/level/drive_and_door.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/level/parking_bay.h"

using engine::Vec3;
using game::GameManager;

namespace {

struct Box {
    Vec3 min{1e9f}, max{-1e9f};
    void Grow(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

class WinCamera : public spoton_test::GameFixture {
  protected:
    GameManager& gm() { return *GameManager::Instance(engine); }
    engine::GameObject& Car() { return *gm().SpawnedVehicle; }
    game::DriveAndDoor& Doors() { return *Car().GetComponent<game::DriveAndDoor>(); }
    game::ParkingBay& Bay() { return *gm().SpawnedLevel->GetComponent<game::LevelInfo>()->Bay; }
    game::FinishPoint& Finish() { return *Bay().gameObject().GetComponent<game::FinishPoint>(); }

    void StartLevel(int level, int vehicle) {
        EnterLevel(level, vehicle);
        ASSERT_TRUE(GameManager::Instance(engine));
        Run(0.5);  // settled on its springs
    }
    // Puts the car in the middle of the bay, along it (or turned round: reversed in), and
    // lets it touch the finish as a parked car does. Where the finish lies towards one end of
    // the bay (the front of a parallel gap), the car is moved along the bay until it reaches
    // it, standing in the bay still.
    void ParkInTheBay(bool reversed) {
        auto& t = Car().transform();
        const float rise = t.position().y;  // the root's height over the ground it stands on
        const Vec3 centre = Bay().WorldCentre();
        t.SetPosition({centre.x, centre.y + rise, centre.z});
        t.SetRotation(Bay().transform().rotation() *
                      engine::QuatFromEuler({0, reversed ? 180.0f : 0.0f, 0}));
        const game::ParkingBay::Reach reach = Bay().ReachOf(Car());
        if (reach.ahead != 0)
            t.SetPosition(t.position() + t.forward() * (float(reach.ahead) * reach.distance));
        // On towards the finish a little at a time (a rounded corner reaches it last).
        const float way =
            glm::dot(Bay().transform().position() - t.position(), t.forward()) >= 0 ? 1.0f : -1.0f;
        auto* body = Car().GetComponent<engine::Rigidbody>();
        for (int nudge = 0; nudge < 40 && Finish().armed(); ++nudge) {
            if (nudge > 0)
                t.SetPosition(t.position() + t.forward() * (0.05f * way));
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
            for (int i = 0; i < (nudge == 0 ? 30 : 3) && Finish().armed(); ++i)
                engine.Tick();
        }
        ASSERT_GE(Bay().ShareOf(Car()), game::kParkedShare) << "the car stands in the bay";
    }
    // The drawn boxes of a figure in the car's frame, each as its own box.
    std::vector<Box> Parts(engine::GameObject& figure) {
        std::vector<engine::MeshRenderer*> renderers;
        figure.GetComponentsInChildren<engine::MeshRenderer>(renderers);
        std::vector<Box> out;
        for (auto* r : renderers) {
            Box b;
            const Vec3 lo = r->mesh->BoundsMin(), hi = r->mesh->BoundsMax();
            for (int c = 0; c < 8; ++c)
                b.Grow(Car().transform().InverseTransformPoint(r->transform().TransformPoint(
                    {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z})));
            out.push_back(b);
        }
        return out;
    }
    static bool OverXz(const Box& part, const Vec3& min, const Vec3& max) {
        return part.max.x > min.x && part.min.x < max.x && part.max.z > min.z && part.min.z < max.z;
    }
    // No drawn part of `figure` that lies over the car's outline rises above its roof.
    void ExpectUnderTheRoof(engine::GameObject& figure, const std::string& what) {
        Vec3 lo, hi;
        ASSERT_TRUE(game::VehicleBounds(Car(), lo, hi));
        for (const Box& part : Parts(figure))
            if (OverXz(part, lo, hi)) {
                ASSERT_LE(part.max.y, hi.y + 0.01f) << what << ": a part shows through the roof";
            }
    }

    // Films the whole sequence and checks every `stride`-th frame of it.
    void CheckTheSequence(const std::string& what, int stride = 1) {
        auto& physics = engine.Get<engine::PhysicsWorld>();
        engine::GameObject& lens = *Doors().Camera;
        auto* camera = lens.GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        Vec3 lo, hi;
        ASSERT_TRUE(game::VehicleBounds(Car(), lo, hi));
        Vec3 sight[9];
        game::CarSightPoints(lo, hi, sight);
        const uint32_t notTheCar =
            engine::PhysicsWorld::kAllLayers & ~(1u << unsigned(Car().layer()));
        EXPECT_TRUE(Finish().winShot().clear) << what << ": no spot passed every test";
        for (int frame = 0; frame < 10 * 60; ++frame) {
            if (frame % stride != 0) {
                engine.Tick();
                continue;
            }
            const double t = frame / 60.0;
            const Vec3 eye = lens.transform().position();
            const std::string at = what + " at " + std::to_string(t) + " s";
            ASSERT_FALSE(physics.CheckSphere(eye, 0.1f)) << at << ": the lens is inside something";
            if (t < 3.6)
                ExpectUnderTheRoof(*Doors().ExitDriver, at);
            for (const char* part : {"Hips/Spine", "Hips/Spine/Head"}) {
                const engine::Transform* bone = Doors().ExitDriver->transform().Find(part);
                ASSERT_NE(bone, nullptr);
                ASSERT_FALSE(
                    physics.CheckSphere(bone->TransformPoint({0, 0.15f, 0}), 0.1f, notTheCar))
                    << at << ": the driver walks into something (" << part << ")";
            }
            // Whatever of the driver stands outside the car must not come between.
            for (const Box& part : Parts(*Doors().ExitDriver)) {
                if (OverXz(part, lo, hi))
                    continue;  // still in the car, or in its door: behind the body
                const Vec3 local = Car().transform().InverseTransformPoint(eye);
                for (const Vec3& p : sight)
                    ASSERT_FALSE(game::SegmentHitsBox(local, p, part.min, part.max))
                        << at << ": the driver stands between the lens and the car";
            }
            if (t > 3.05) {
                ASSERT_FALSE(physics.CheckSphere(eye, 0.3f))
                    << at << ": the spot touches something";
                for (const Vec3& p : sight) {
                    const Vec3 world = Car().transform().TransformPoint(p);
                    const Vec3 v = camera->WorldToViewportPoint(world);
                    ASSERT_GT(v.z, camera->nearClipPlane) << at;
                    ASSERT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
                        << at << ": the car is cut off the view (" << v.x << ", " << v.y << ")";
                    ASSERT_FALSE(physics.Raycast(eye, world - eye, glm::length(world - eye) - 0.02f,
                                                 notTheCar))
                        << at << ": something stands between the lens and the car";
                }
            }
            engine.Tick();
        }
    }
};

}  // namespace

TEST_F(WinCamera, EveryLevelIsFilmedClearOfEverythingWithEveryCar) {
    const int levels = int(content::LoadAllLevels().size());
    const int vehicles = int(content::LoadAllVehicles().size());
#ifdef SPOTON_SANITIZED_GAME
    // The sanitizer build runs this some forty times slower: there the first car is filmed a
    // tenth of a second apart too and the others on every other level (the release build
    // films every level with every car, the first car every frame).
    const int firstCarStride = 6, otherCarsLevelStep = 2;
#else
    const int firstCarStride = 1, otherCarsLevelStep = 1;
#endif
    for (int vehicle = 0; vehicle < vehicles; ++vehicle)
        for (int level = 0; level < levels; ++level) {
            if (vehicle != 0 && level % otherCarsLevelStep != 0)
                continue;
            StartLevel(level, vehicle);
            ParkInTheBay(false);
            const std::string what =
                "level " + std::to_string(level + 1) + ", vehicle " + std::to_string(vehicle);
            ASSERT_FALSE(Finish().armed()) << what << ": the parked car won";
            // Every frame with the first car; a tenth of a second apart with the others
            // (the checks are the slow part under the sanitizers).
            CheckTheSequence(what, vehicle == 0 ? firstCarStride : 6);
            if (HasFatalFailure())
                return;
        }
}

TEST_F(WinCamera, EveryCarBetweenTheParkedCarsEitherWayRound) {
    // Levels 5 and 6: bays in a row of parked cars, the neighbours close on both sides.
    const int vehicles = int(content::LoadAllVehicles().size());
    for (int level : {4, 5})
        for (int vehicle = 0; vehicle < vehicles; ++vehicle)
            for (bool reversed : {false, true}) {
                StartLevel(level, vehicle);
                ParkInTheBay(reversed);
                ASSERT_FALSE(Finish().armed());
                CheckTheSequence("level " + std::to_string(level + 1) + ", vehicle " +
                                 std::to_string(vehicle) + (reversed ? ", reversed in" : ""));
                if (HasFatalFailure())
                    return;
            }
}

TEST_F(WinCamera, APortraitViewStillHoldsTheWholeCar) {
    StartLevel(0, 3);  // the pickup, the longest car
    Doors().Camera->GetComponent<engine::Camera>()->SetViewSize({720, 1280});
    ParkInTheBay(false);
    CheckTheSequence("portrait");
}

TEST_F(WinCamera, NoDriverShowsThroughTheRoof) {
    const int vehicles = int(content::LoadAllVehicles().size());
    for (int vehicle = 0; vehicle < vehicles; ++vehicle) {
        StartLevel(0, vehicle);
        ExpectUnderTheRoof(*Doors().Driver, "seated driver, vehicle " + std::to_string(vehicle));
        ParkInTheBay(false);
        for (int frame = 0; frame < 4 * 60; ++frame) {
            ExpectUnderTheRoof(*Doors().ExitDriver, "vehicle " + std::to_string(vehicle) +
                                                        ", frame " + std::to_string(frame));
            if (HasFatalFailure())
                return;
            engine.Tick();
        }
    }
}
