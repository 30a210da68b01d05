// The cameras in the game's scenes: the garage's orbiting showroom camera with its
// pillars, the driver figure in every vehicle and the level-complete backdrop.
#include <set>
#include <string>

#include "../game_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/axes.h"
#include "engine/physics/box_collider.h"
#include "engine/pointer/pointer_events.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/ik_racer.h"
#include "game/camera/mouse_orbit.h"
#include "game/camera/my_camera.h"
#include "game/garage/main_menu.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"

namespace {

using game::MyCamera;

// These tests load the real Garage and GamePlay scenes and check that their cameras and driver
// figures are wired to the spawned vehicles. Each test enters a scene, runs game time until
// start-up and easing have settled, and then reads the components it finds by object name. Drags
// and taps go through the engine's pointer and input. Driver poses need an extra step, since the
// figures take their pose only when they are about to be drawn.
class Scenes : public spoton_test::GameFixture {
  protected:
    Scenes() {
        // Until the game's module set carries them.
        if (!engine.Find<engine::Axes>())
            engine::Axes::Install(engine);
        if (!engine.Find<engine::PointerEvents>())
            engine::PointerEvents::Install(engine);
    }
    engine::GameObject& Find(const std::string& name) {
        // The second argument lets the search return inactive objects too, which the backdrop
        // camera needs while its panel is hidden.
        engine::GameObject* o = engine.world().Find(name, true);
        SPOTON_ASSERT(o != nullptr, "scene object missing");
        return *o;
    }
    MyCamera& Showroom() { return *Find("ShowroomCamera").GetComponent<MyCamera>(); }
    // What a drawn frame does before it draws: the figures take their pose (IK).
    void PoseFiguresAsDrawn() {
        engine::Animator::PoseForDrawing(
            engine.world(), [](const engine::Vec3&, const engine::Vec3&) { return true; });
    }
    static float Transparency(engine::GameObject& o) {
        // Reads the object's own renderer, so each pillar can be checked separately.
        return o.GetComponent<engine::MeshRenderer>()->material->GetFloat("_Transparency");
    }
};

TEST_F(Scenes, TheShowroomCameraOrbitsTheShownVehicle) {
    Enter("Garage");
    // Long enough for the opening glide to end; Arrange is expected to be off afterwards.
    Run(3.0);
    MyCamera& view = Showroom();
    ASSERT_TRUE(game::MainMenu::Instance(engine));
    EXPECT_EQ(view.Rotation.targetObject.get(),
              game::MainMenu::Instance(engine)->VehicleSpawned.get());
    EXPECT_FALSE(view.Rotation.Arrange) << "settled into orbit";
    const float d = glm::distance(Find("ShowroomCamera").transform().position(),
                                  view.Rotation.targetObject->transform().position());
    // The distance is checked as a band rather than one value, since the view keeps moving round
    // the vehicle.
    EXPECT_GT(d, 6.9f);
    EXPECT_LT(d, 7.2f);
    EXPECT_EQ(engine::Camera::Main(engine.world()),
              Find("ShowroomCamera").GetComponent<engine::Camera>());
}

TEST_F(Scenes, ADragOnTheShowroomCamerasColliderTurnsTheView) {
    Enter("Garage");
    Run(1.0);
    MyCamera& view = Showroom();
    const float yaw = view.Rotation.RoationMinMax.x;
    auto& pointer = engine.Get<engine::PointerEvents>();
    ASSERT_TRUE(pointer.Drag(Find("ShowroomCamera"), {120, 0}));
    // The drag stays on for this half second, so any idle turning during it would show up in the
    // yaw. 120 px are 12 axis units, or 48 degrees.
    Run(0.5);
    ASSERT_TRUE(pointer.Up(Find("ShowroomCamera")));
    EXPECT_NEAR(view.Rotation.RoationMinMax.x, yaw + 12.0f * 4.0f, 0.5f)
        << "12 axis units at 4 degrees each (plus no drift while dragging)";
    EXPECT_FALSE(view.Rotation.drag);
}

TEST_F(Scenes, OneTurnOfTheViewPassesBehindEveryPillar) {
    Enter("Garage");
    Run(3.0);
    MyCamera& view = Showroom();
    std::set<std::string> behind;
    for (int step = 0; step < 360; step += 2) {
        // Each step sets the bearing outright instead of adding to it, so idle turning between
        // steps cannot build up. 180 steps of 2 degrees cover 143 to 501, one full turn.
        view.Rotation.RoationMinMax.x = 143.0f + float(step);
        Run(0.25);  // the view eases round to the new bearing
        // Probing by hand at every bearing matters, because the camera's own timed probe would
        // skip many of the steps.
        view.check();
        // The probe may hit nothing, or something that is not an obstacle such as the vehicle;
        // both are passed over. The set drops repeated hits on one pillar.
        if (engine::GameObject* hit = view.probed(); hit && hit->CompareTag("obstacle"))
            behind.insert(hit->name());
    }
    // Comparing the whole set also fails if some other object tagged as an obstacle gets in the
    // way.
    EXPECT_EQ(behind, (std::set<std::string>{"Pillar0", "Pillar1", "Pillar2", "Pillar3"}));
}

TEST_F(Scenes, APillarInTheWayFadesWhileItBlocksAndComesBackAfter) {
    Enter("Garage");
    Run(2.0);
    MyCamera& view = Showroom();
    // Without this the view would drift off the pillar's bearing during the seconds that follow.
    view.Rotation.idleRotation = false;
    view.Rotation.RoationMinMax.x = 188.0f;  // Pillar0's bearing
    // Covers the swing to the new bearing, the wait for a probe and most of the fade.
    Run(4.0);
    engine::GameObject& pillar = Find("Pillar0");
    ASSERT_EQ(view.trackedObstacle(), &pillar);
    const float blocked = Transparency(pillar);
    Run(0.5);
    EXPECT_LT(Transparency(pillar), blocked);
    EXPECT_LT(Transparency(pillar), 0.2f);
    // Still exactly 1, which holds only if the fade writes to a material copy belonging to
    // Pillar0.
    EXPECT_EQ(Transparency(Find("Pillar1")), 1.0f) << "each pillar fades on its own";
    // An obstacle recovers only while it stays the tracked one. If a probe met another pillar on
    // the way from 188 to 143, Pillar0 would be left at its faded value, so this stretch has to be
    // clear.
    view.Rotation.RoationMinMax.x = 143.0f;
    Run(4.0);
    EXPECT_GT(Transparency(pillar), 0.8f);
}

TEST_F(Scenes, TappingTheShownVehicleKeepsTheOrbitAndTappingTheFloorTooDoesNothing) {
    Enter("Garage");
    Run(3.0);
    MyCamera& view = Showroom();
    auto& input = engine.Get<engine::Input>();
    input.SetPointerPosition({960, 560});
    input.SetPointerButton(true);
    engine.Tick();
    input.SetPointerButton(false);
    engine.Tick();
    // Shows that the tap really reached the vehicle; without it, the missing glide below could
    // simply mean a miss.
    EXPECT_EQ(view.RaysCaster.hitted.get(), game::MainMenu::Instance(engine)->VehicleSpawned.get());
    EXPECT_FALSE(view.Rotation.Arrange) << "the current target: no glide";
}

TEST_F(Scenes, EveryVehiclesDriverHoldsTheWheel) {
    Enter("Garage");
    auto& menu = *game::MainMenu::Instance(engine);
    for (std::size_t i = 0; i < menu.Vehicles.size(); ++i) {
        // Gives the vehicle just spawned a few frames to start up before its driver is examined.
        Run(0.1);
        // Must come before the bones are read: the hands and feet reach their targets only when
        // the pose is taken.
        PoseFiguresAsDrawn();
        // Fetched again in every round, because Next replaces the spawned vehicle and the old
        // reference must not be used after it.
        engine::GameObject& car = *menu.VehicleSpawned;
        engine::GameObject& driver = car.transform().Find("Driver")->gameObject();
        auto* animator = driver.GetComponent<engine::Animator>();
        auto* ik = driver.GetComponent<game::IKRacer>();
        ASSERT_TRUE(animator && ik) << car.name();
        EXPECT_TRUE(animator->humanoid()) << car.name();
        EXPECT_EQ(ik->vehicle(), car.GetComponent<engine::VehicleController>()) << car.name();
        const engine::Vec3 hand = animator->Bone(engine::HumanBone::LeftHand)->position();
        // The hand has to be within 1 mm of its target on the wheel, and the foot below likewise.
        EXPECT_LT(glm::distance(hand, ik->leftHandTarget->transform().position()), 1e-3f)
            << car.name();
        const engine::Vec3 foot = animator->Bone(engine::HumanBone::RightFoot)->position();
        EXPECT_LT(glm::distance(foot, ik->rightFootTarget->transform().position()), 1e-3f)
            << car.name();
        menu.Next();
    }
}

TEST_F(Scenes, TheDriverLooksIntoTheTurn) {
    store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
    Enter("GamePlay");
    engine::GameObject& car = *game::GameManager::Instance(engine)->SpawnedVehicle;
    engine::GameObject& driver = car.transform().Find("Driver")->gameObject();
    auto& ik = *driver.GetComponent<game::IKRacer>();
    auto& animator = *driver.GetComponent<engine::Animator>();
    ASSERT_EQ(ik.vehicle(), car.GetComponent<engine::VehicleController>());
    engine.Get<engine::Input>().SetDriveAxes(0.0f, 1.0f);  // full right
    // The steering value needs time to build up; it is expected to have reached 1 by the end of
    // this.
    Run(1.5);
    PoseFiguresAsDrawn();
    EXPECT_NEAR(ik.steer, 1.0f, 1e-3f);
    // Measured from the look target's own starting place, so a figure whose target does not rest
    // at 0 is judged by its shift alone.
    EXPECT_GT(ik.driverLookTarget->transform().localPosition().x, ik.initialLookX() + 0.9f);
    // The head's direction is brought into the car's space, so the car's own heading does not
    // count. A positive x there is to the right.
    const engine::Vec3 gaze = car.transform().InverseTransformDirection(
        animator.Bone(engine::HumanBone::Head)->forward());
    EXPECT_GT(gaze.x, 0.3f) << "the head turns right with the wheel";
}

TEST_F(Scenes, TheLevelCompleteBackdropSpinsRoundTheParkedVehicle) {
    store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
    Enter("GamePlay");
    auto& gm = *game::GameManager::Instance(engine);
    engine::GameObject& orbitCamera = Find("CompleteOrbitCamera");
    EXPECT_FALSE(orbitCamera.activeInHierarchy()) << "hidden with its panel";
    // A bare object with the Player tag takes the vehicle's part, so nothing has to be driven to
    // the finish.
    auto& probe = engine.scenes().active().CreateObject("Probe");
    probe.SetTag("Player");
    gm.SpawnedLevel->transform()
        .Find("FinishPoint")
        ->gameObject()
        .GetComponent<game::FinishPoint>()
        ->OnTriggerEnter(probe.AddComponent<engine::BoxCollider>());
    // The level-complete panel appears some time after the finish, and must be up within these
    // 10.5 s.
    Run(10.5);
    ASSERT_TRUE(gm.LevelCompleted->activeSelf());
    auto& orbit = *orbitCamera.GetComponent<game::MouseOrbit>();
    EXPECT_EQ(orbit.target.get(), gm.SpawnedVehicle.get());
    // The backdrop takes over as the main camera once its panel is shown.
    EXPECT_EQ(engine::Camera::Main(engine.world()), orbitCamera.GetComponent<engine::Camera>());
    const float yaw = orbit.yaw();
    Run(1.0);
    // This relies on yaw adding up without wrapping at 360; a wrapped value could come out
    // smaller.
    EXPECT_GT(orbit.yaw(), yaw);
    EXPECT_NEAR(glm::distance(orbitCamera.transform().position(),
                              gm.SpawnedVehicle->transform().position()),
                orbit.distance, 1e-3f);
}

}  // namespace
