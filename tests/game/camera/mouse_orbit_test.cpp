// The plain orbit camera: spinning, dragging, pitch limits and placement.
#include "game/camera/mouse_orbit.h"

#include "camera_fixture.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;
using game::MouseOrbit;

// These tests drive the automatic orbit camera frame by frame and compare its yaw, pitch and
// placement with worked values. The fixture creates the target and the camera object, but the
// orbit component is added only in Make, after the starting angles are set, so that it can take
// them up. From then on a tick moves the camera, and the tests read the result from the component
// and the camera's transform.
class Spin : public spoton_test::CameraFixture {
  protected:
    engine::GameObject& target = Object("Target", {1, 2, 3});
    engine::GameObject& cam = Object("Camera");
    MouseOrbit* orbit = nullptr;

    MouseOrbit& Make(Vec3 startEuler) {
        cam.transform().SetLocalEulerAngles(startEuler);
        orbit = &cam.AddComponent<MouseOrbit>();
        orbit->target = &target;
        return *orbit;
    }
};

TEST_F(Spin, WithTheDefaultsItTurnsFiveDegreesAFrame) {
    MouseOrbit& o = Make({10, 0, 0});
    e.Tick();
    // Reading yaw between two ticks leaves start-up out of the difference. The second tick places
    // the camera with this older yaw and then adds 5, so the transform lags by one step.
    const float yaw = o.yaw();
    e.Tick();
    EXPECT_FLOAT_EQ(o.yaw() - yaw, 5.0f);
    EXPECT_NEAR(cam.transform().eulerAngles().y, yaw, 1e-3f) << "the spin shows at the next step";
}

TEST_F(Spin, AStartingPitchOf350IsClampedTo80AtTheFirstStep) {
    MouseOrbit& o = Make({-10, 0, 0});  // reads back as 350
    // The clamp sees 350, not -10, so it stops at the upper limit.
    e.Tick();
    EXPECT_FLOAT_EQ(o.pitch(), 80.0f);
}

TEST_F(Spin, ItStaysOnTheSphereLookingAtTheTarget) {
    Make({30, 40, 0});
    e.Tick();
    const Vec3 toTarget = target.transform().position() - cam.transform().position();
    EXPECT_NEAR(glm::length(toTarget), 10.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(toTarget), cam.transform().forward()), 1.0f, 1e-5f);
}

TEST_F(Spin, SetCanDragStopsTheSpinAndDragsTurnWithinThePitchLimits) {
    MouseOrbit& o = Make({10, 0, 0});
    e.Tick();
    o.SetCanDrag(true);
    EXPECT_FALSE(o.autoRotating());
    const float yaw = o.yaw();
    e.Tick();
    EXPECT_EQ(o.yaw(), yaw) << "no drag, no spin";
    MoveMouse({10, 0});  // one axis unit
    // 10 px make one axis unit, so the turn is 1 x 250 x 0.02 = 5 degrees.
    EXPECT_FLOAT_EQ(o.yaw(), yaw + 250.0f * 0.02f);
    MoveMouse({0, 1000});
    EXPECT_FLOAT_EQ(o.pitch(), 80.0f) << "a drag cannot lift the pitch above 80";
    MoveMouse({0, -2000});
    EXPECT_FLOAT_EQ(o.pitch(), -20.0f) << "nor lower it below -20";
    o.SetCanDrag(false);
    const float still = o.yaw();
    e.Tick();
    EXPECT_FLOAT_EQ(o.yaw(), still + 5.0f) << "spinning again";
}

TEST_F(Spin, WithoutATargetItStaysButTheSpinAddsUp) {
    MouseOrbit& o = Make({10, 0, 0});
    o.target = nullptr;
    cam.transform().SetPosition({7, 7, 7});
    for (int i = 0; i < 3; ++i)
        e.Tick();
    EXPECT_EQ(cam.transform().position(), Vec3(7, 7, 7));
    // Three ticks of 5 degrees each, although the camera was never moved.
    EXPECT_FLOAT_EQ(o.yaw(), 15.0f);
}

TEST_F(Spin, ARigidBodyOnTheCameraStopsTurning) {
    auto& body = cam.AddComponent<engine::Rigidbody>();
    Make({10, 0, 0});
    e.Tick();
    EXPECT_TRUE(body.freezeRotation());
}

}  // namespace
