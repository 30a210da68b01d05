// The scene camera: the obstacle probe and fade, the loop dispatch, drags on its collider
// and tap retargeting.
#include "game/camera/my_camera.h"

#include <cmath>
#include <memory>
#include <string>

#include "camera_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::MyCamera;

// These tests cover how the scene camera probes for obstacles, fades the one in the way, steps its
// orbit in the chosen loop and retargets on a tap. The fixture puts a camera at the origin looking
// along +Z at a spot 20 m ahead, with the orbit switched off so that obstacles placed on that line
// stay in the way. Time moves only through the engine's ticks, so fades and probe times can be
// worked out from frame counts. The picking tests build on the same scene with the orbit held
// still.
class SceneCamera : public spoton_test::CameraFixture {
  protected:
    // The member initialisers further down have already run when this body starts. They run in the
    // order of declaration, so cam has to stay above view, which is added to it.
    SceneCamera() {
        cam.AddComponent<engine::Camera>();
        view.Rotation.Enable = false;  // the camera holds still unless a test orbits
        view.Rotation.targetObject = &spot;
    }
    // An object tagged "obstacle" of normal look (transparency 1), 1 m wide, at `z` ahead.
    engine::GameObject& Obstacle(const std::string& name, float z) {
        auto& o = Box(name, {0, 0, z}, {1, 3, 1});
        o.SetTag("obstacle");
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.material = engine::MakeMaterial("Pillar");
        // Starting from 1 makes the value after a fade equal to the product of the fade factors.
        r.material->SetFloat("_Transparency", 1.0f);
        return o;
    }
    static float Transparency(engine::GameObject& o) {
        return o.GetComponent<engine::MeshRenderer>()->material->GetFloat("_Transparency");
    }
    // Runs frames until the first probe ran (at most 2 s).
    void UntilProbed() {
        // probed() is also null after a probe that hits nothing, so this really waits for the
        // first hit. It gives up quietly after 120 frames.
        for (int i = 0; i < 120 && !view.probed(); ++i)
            e.Tick();
    }

    engine::GameObject& spot = Object("Spot", {0, 0, 20});
    engine::GameObject& cam = Object("Camera");
    MyCamera& view = cam.AddComponent<MyCamera>();
};

TEST_F(SceneCamera, TheFirstProbeRunsOneSecondAfterStartUp) {
    auto& pillar = Obstacle("Pillar", 5);
    // 59 frames stop just short of the second and two more carry it to 61/60, so rounding in the
    // summed frame times cannot tip either check.
    e.RunFor(59.0 / 60.0);
    EXPECT_EQ(view.probed(), nullptr);
    e.RunFor(2.0 / 60.0);
    EXPECT_EQ(view.probed(), &pillar);
    EXPECT_EQ(view.trackedObstacle(), &pillar);
}

TEST_F(SceneCamera, ABlockingObstacleFallsToAbout036InHalfASecondAt60FramesASecond) {
    auto& pillar = Obstacle("Pillar", 5);
    UntilProbed();  // this frame faded once
    // Counting starts at 1 because the frame that ended UntilProbed already faded once: 1 + 29 =
    // 30 fades.
    for (int i = 1; i < 30; ++i)
        e.Tick();
    // Each frame multiplies the value by 1 - 2/60 = 0.9667, and 0.9667 to the power of 30 is about
    // 0.362.
    EXPECT_NEAR(Transparency(pillar), std::pow(1.0f - 2.0f / 60.0f, 30.0f), 1e-4f);
    EXPECT_NEAR(Transparency(pillar), 0.36f, 0.005f);
    auto& shared = *pillar.GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(shared.hasInstance()) << "the fade writes the pillar's own material copy";
}

TEST_F(SceneCamera, AnObstacleNoLongerHitEasesBackTowardsOne) {
    auto& pillar = Obstacle("Pillar", 5);
    UntilProbed();
    e.RunFor(0.5);
    const float low = Transparency(pillar);
    pillar.transform().SetPosition({10, 0, 5});  // out of the way
    e.RunFor(1.0);                               // the next probe misses it
    EXPECT_EQ(view.probed(), nullptr);
    EXPECT_EQ(view.trackedObstacle(), &pillar) << "the obstacle is never forgotten";
    // Taken only after the probe has missed, so the following half second holds nothing but the
    // rise.
    const float before = Transparency(pillar);
    e.RunFor(0.5);
    EXPECT_GT(Transparency(pillar), before);
    // The pillar can go on fading until that probe comes, so this may lie below low. Half of low
    // leaves room for that.
    EXPECT_GT(before, low * 0.5f);
}

TEST_F(SceneCamera, TwoObstaclesInTurnLeaveTheFirstAtTheValueItHad) {
    auto& first = Obstacle("First", 5);
    auto& second = Obstacle("Second", 8);
    UntilProbed();
    ASSERT_EQ(view.trackedObstacle(), &first);
    // With the nearer pillar gone, the next probe reaches the one at 8 m and tracking moves on to
    // it.
    first.transform().SetPosition({10, 0, 5});
    e.RunFor(1.0);
    ASSERT_EQ(view.trackedObstacle(), &second);
    const float kept = Transparency(first);
    e.RunFor(1.0);
    // Only the tracked obstacle is written. Once tracking has moved on, the first pillar neither
    // fades nor recovers, hence the exact comparison.
    EXPECT_EQ(Transparency(first), kept);
    EXPECT_LT(Transparency(second), 1.0f);
}

TEST_F(SceneCamera, AnObjectNotTaggedObstacleIsNeverFaded) {
    auto& wall = Obstacle("Wall", 5);
    // Replaces the tag set by Obstacle. The probe still reports the wall, but it does not become
    // the tracked obstacle.
    wall.SetTag("Untagged");
    UntilProbed();
    e.RunFor(1.0);
    EXPECT_EQ(view.probed(), &wall);
    EXPECT_EQ(view.trackedObstacle(), nullptr);
    EXPECT_EQ(Transparency(wall), 1.0f);
}

TEST_F(SceneCamera, EachLoopStepsOnlyWhatNamesIt) {
    using game::everyFrameOptions;
    struct Case {
        everyFrameOptions frame;
        int64_t frameNanos;
        int expectedCalls;
        const char* why;
    };
    // Counted by the idle timer, 0.02 per orbit call.
    const Case cases[] = {
        {everyFrameOptions::PerFrame, 10'000'000, 4, "4 frames of 10 ms: one call each"},
        {everyFrameOptions::AfterFrame, 10'000'000, 4, "after every frame's updates"},
        {everyFrameOptions::PerPhysicsStep, 10'000'000, 2, "40 ms: two physics steps"},
    };
    view.Rotation.Enable = true;
    view.Rotation.Arrange = false;
    // A frame of no length gets start-up out of the way before the calls are counted.
    e.Tick(0);  // start-up
    for (const Case& c : cases) {
        view.Rotation.Frame = c.frame;
        // The timer adds up over frames, so each case has to start from zero. Four calls then give
        // 0.08 and two give 0.04. The first two cases last 80 ms, four whole physics steps, so no
        // part of a step is carried into the third.
        view.Rotation.idleTimer = 0.0f;
        for (int i = 0; i < 4; ++i)
            e.Tick(c.frameNanos);
        EXPECT_NEAR(view.Rotation.idleTimer, 0.02f * float(c.expectedCalls), 1e-5f) << c.why;
    }
}

TEST_F(SceneCamera, ADragOnTheCollidersObjectAndSetCanDragBothStartOrbitDragging) {
    // The pointer only passes drags to an object that has a collider, so the camera needs one of
    // its own.
    cam.AddComponent<engine::BoxCollider>(Vec3(2, 1, 0.05f), Vec3(0, 0, 0.5f)).SetTrigger(true);
    e.Tick();
    ASSERT_TRUE(pointer->Drag(cam, {40, 0}));
    EXPECT_TRUE(view.Rotation.drag);
    ASSERT_TRUE(pointer->Up(cam));
    EXPECT_FALSE(view.Rotation.drag);
    // The same flag is now set by a direct call, with no pointer involved.
    view.SetCanDrag(true);
    EXPECT_TRUE(view.Rotation.drag);
    view.SetCanDrag(false);
    EXPECT_FALSE(view.Rotation.drag);
}

TEST_F(SceneCamera, ARealPressOnTheLensTriggerTurnsTheView) {
    cam.AddComponent<engine::BoxCollider>(Vec3(2.4f, 1.4f, 0.05f), Vec3(0, 0, 0.5f))
        .SetTrigger(true);
    view.Rotation.Enable = true;
    view.Rotation.Arrange = false;
    view.Rotation.Frame = game::everyFrameOptions::PerFrame;
    e.Tick();
    const float yaw = view.Rotation.RoationMinMax.x;
    // This point is far from the screen's centre. The trigger is 2.4 m wide only 0.5 m ahead of
    // the camera, so it still takes the press.
    input->SetPointerPosition({300, 200});
    input->SetPointerButton(true);
    e.Tick();
    EXPECT_EQ(pointer->pressedObject(), &cam);
    MoveMouse({50, 0});
    EXPECT_TRUE(view.Rotation.drag);
    // yaw was read before the press, so the exact 20 degrees also show that the press frame itself
    // adds no turn.
    EXPECT_FLOAT_EQ(view.Rotation.RoationMinMax.x, yaw + 5.0f * 4.0f) << "5 axis units x 4";
    input->SetPointerButton(false);
    e.Tick();
    EXPECT_FALSE(view.Rotation.drag);
}

// --- picking

class Picking : public SceneCamera {
  protected:
    Picking() {
        view.RaysCaster.Frame = game::everyFrameOptions::PerFrame;
        // Orbiting the spot 20 m ahead from right here, looking along +Z, holding still.
        game::CamRotation& orbit = view.Rotation;
        orbit.Enable = true;
        orbit.Arrange = false;
        orbit.useCurrentLoc = false;
        orbit.idleRotation = false;
        orbit.RoationMinMax = {0, 0};
        orbit.targetOffset = Vec3(0.0f);
        // Both limits and the current and desired distances equal the spot's 20 m, so the orbit
        // has nothing to ease towards and the camera stays at the origin.
        orbit.DistanceMinMax = {20, 20};
        orbit.currentDistance = orbit.desiredDistance = 20.0f;
    }
    // A click at the screen's centre, straight ahead of the camera.
    void Click() {
        input->SetPointerPosition({960, 540});
        input->SetPointerButton(true);
        // The button is down for one whole frame and up for the next, so both the press and the
        // release are seen.
        e.Tick();
        input->SetPointerButton(false);
        e.Tick();
    }
    engine::GameObject& Car(const std::string& tag, int layer) {
        auto& car = Box("Car", {0, 0, 6}, {2, 1.5f, 4});
        car.SetTag(tag);
        car.SetLayer(layer);
        return car;
    }
};

TEST_F(Picking, AcceptanceFollowsTheTagAndLayerRules) {
    struct Case {
        int layer;
        const char* tag;
        const char* objectTag;
        int objectLayer;
        bool accepted;
        const char* why;
    };
    // When layer and tag are both set, both must match; the second and third rows break one each.
    // In the last two rows the layers are equal, 0 and 0, and the object must still be refused,
    // because layer 0 sets no condition.
    const Case cases[] = {
        {8, "Player", "Player", 8, true, "the defaults: tagged Player on layer 8"},
        {8, "Player", "Player", 0, false, "the right tag on another layer"},
        {8, "Player", "Untagged", 8, false, "the right layer without the tag"},
        {0, "Player", "Player", 5, true, "layer 0: the tag alone decides"},
        {8, "", "Untagged", 8, true, "no tag: the layer alone decides"},
        {8, "", "Untagged", 3, false, "no tag and another layer"},
        {0, "", "Untagged", 0, false, "neither: nothing is taken"},
        {0, "", "Player", 0, false, "neither, even for a Player on layer 0"},
    };
    for (const Case& c : cases) {
        game::Rays rays;
        rays.layer = c.layer;
        rays.Tag = c.tag;
        auto& o = Object("Candidate");
        o.SetTag(c.objectTag);
        o.SetLayer(c.objectLayer);
        EXPECT_EQ(rays.Accepts(o), c.accepted) << c.why;
        // Removed before the next row, so candidates do not pile up in the world.
        o.Destroy();
    }
}

TEST_F(Picking, TappingAPlayerOnLayer8MakesItTheTargetAndGlides) {
    auto& car = Car("Player", 8);
    Click();
    EXPECT_EQ(view.Rotation.targetObject.get(), &car);
    EXPECT_TRUE(view.Rotation.Arrange);
    EXPECT_EQ(view.RaysCaster.hitted.get(), &car);
}

TEST_F(Picking, TappingTheCurrentTargetStartsNoGlide) {
    auto& car = Car("Player", 8);
    // The car is already the target when it is tapped. A glide starts only when the hit object
    // differs from the target.
    view.Rotation.targetObject = &car;
    Click();
    EXPECT_FALSE(view.Rotation.Arrange);
}

TEST_F(Picking, TappingAPlayerOnAnotherLayerChangesNothingButTheLastHit) {
    auto& car = Car("Player", 0);
    Click();
    EXPECT_EQ(view.Rotation.targetObject.get(), &spot);
    EXPECT_FALSE(view.Rotation.Arrange);
    // The last hit is recorded whether or not the object passes the tag and layer rules.
    EXPECT_EQ(view.RaysCaster.hitted.get(), &car);
}

TEST_F(Picking, ATouchPicksThroughTheFirstFinger) {
    auto& car = Car("Player", 8);
    // The finger's id is 3, so being first means being the first one down, not having id 0.
    input->TouchDown(3, {960, 540});
    e.Tick();
    EXPECT_EQ(view.Rotation.targetObject.get(), &car);
}

TEST_F(Picking, WithoutATouchOrAClickNothingIsCast) {
    Car("Player", 8);
    // The spot serves as a marker: a cast would have replaced it, with the car or with null.
    view.RaysCaster.hitted = &spot;
    MoveMouse({1, 1});
    EXPECT_EQ(view.RaysCaster.hitted.get(), &spot);
    EXPECT_EQ(view.Rotation.targetObject.get(), &spot);
}

TEST_F(Picking, AClickOnNothingClearsTheLastHit) {
    view.RaysCaster.hitted = &spot;
    Click();
    // Here a cast does run and hits nothing, so the marker is overwritten with null.
    EXPECT_EQ(view.RaysCaster.hitted.get(), nullptr);
}

}  // namespace
