// Inverse kinematics: the two-bone limb, the animator's pass on a rigged driver figure,
// and the driver's IKRacer; and how the figure is drawn.
#include <cmath>
#include <string>

#include "camera_fixture.h"
#include "content/scenes/driver_figure.h"
#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "game/camera/ik_racer.h"

namespace {

using engine::HumanBone;
using engine::LimbGoal;
using engine::Vec3;

// --- two bones

class Limb : public spoton_test::CameraFixture {
  protected:
    // An arm hanging straight down from (0, 2, 0): 0.3 m upper, 0.25 m lower bone.
    engine::GameObject& shoulder = Object("Shoulder", {0, 2, 0});
    engine::GameObject& elbow = Object("Elbow", {0, -0.3f, 0}, &shoulder);
    engine::GameObject& wrist = Object("Wrist", {0, -0.25f, 0}, &elbow);

    void Solve(const Vec3& target, const Vec3& bend = Vec3(0, 0, 1)) {
        engine::SolveTwoBone(shoulder.transform(), elbow.transform(), wrist.transform(), target,
                             bend);
    }
    Vec3 At(engine::GameObject& o) const { return o.transform().position(); }
};

TEST_F(Limb, AReachableGoalIsReachedWithTheBonesKeepingTheirLengths) {
    const Vec3 goals[] = {{0.2f, 1.8f, 0.2f}, {-0.3f, 2.1f, 0.1f}, {0.0f, 1.7f, 0.0f}};
    for (const Vec3& goal : goals) {
        Solve(goal);
        EXPECT_NEAR(glm::distance(At(wrist), goal), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(At(shoulder), At(elbow)), 0.3f, 1e-5f);
        EXPECT_NEAR(glm::distance(At(elbow), At(wrist)), 0.25f, 1e-5f);
    }
}

TEST_F(Limb, TheElbowBendsTowardsTheBendDirection) {
    for (const Vec3 bend : {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0)}) {
        const Vec3 goal(0.0f, 2.0f - 0.4f, 0.0f);  // straight below, bent
        Solve(goal, bend);
        const Vec3 line = glm::normalize(goal - At(shoulder));
        const Vec3 out = At(elbow) - At(shoulder);
        EXPECT_GT(glm::dot(out - line * glm::dot(out, line), bend), 0.05f);
    }
}

TEST_F(Limb, AnUnreachableGoalStretchesTheLimbStraightTowardsIt) {
    const Vec3 goal(2.0f, 2.0f, 0.0f);
    Solve(goal);
    const Vec3 dir = glm::normalize(goal - At(shoulder));
    EXPECT_NEAR(glm::distance(At(wrist), At(shoulder) + dir * 0.55f), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(At(elbow) - At(shoulder)), dir), 1.0f, 1e-3f);
}

TEST_F(Limb, AimAtTurnsAsFarAsTheWeightAndTheLimitAllow) {
    auto& head = Object("Head");
    engine::AimAt(head.transform(), {10, 0, 10}, 1.0f, 70.0f);
    EXPECT_NEAR(glm::dot(head.transform().forward(), glm::normalize(Vec3(1, 0, 1))), 1.0f, 1e-5f);
    head.transform().SetRotation(engine::Quat(1, 0, 0, 0));
    engine::AimAt(head.transform(), {10, 0, 0}, 0.5f, 70.0f);
    EXPECT_NEAR(head.transform().eulerAngles().y, 45.0f, 1e-3f) << "half of 90 degrees";
    head.transform().SetRotation(engine::Quat(1, 0, 0, 0));
    engine::AimAt(head.transform(), {0, 0, -10}, 1.0f, 70.0f);
    EXPECT_NEAR(std::acos(glm::dot(head.transform().forward(), Vec3(0, 0, 1))), glm::radians(70.0f),
                1e-3f)
        << "at most the limit";
}

// --- the driver in a vehicle

class Driver : public spoton_test::CameraFixture {
  protected:
    Driver() {
        // What the vehicle template does: the seated figure under the vehicle, at its seat.
        {
            engine::Scene::ConstructionScope building(e.scenes().active());
            driver.transform().SetLocalPosition(kSeat);
            content::BuildDriverFigure(driver, /*seated=*/true);
        }
        Frame();
    }
    // A drawn frame: the frame, then the figures take their pose for the drawing (every
    // figure here counts as in view).
    void Frame() {
        e.Tick();
        engine::Animator::PoseForDrawing(e.world(), [](const Vec3&, const Vec3&) { return true; });
    }
    static constexpr Vec3 kSeat{-0.35f, 0.55f, 0.0f};
    engine::GameObject& vehicle = Object("Vehicle", {3, 0, -2});
    engine::GameObject& driver = Object("Driver", Vec3(0.0f), &vehicle);

    engine::Animator& animator() { return *driver.GetComponent<engine::Animator>(); }
    game::IKRacer& racer() { return *driver.GetComponent<game::IKRacer>(); }
    Vec3 Bone(HumanBone b) { return animator().Bone(b)->position(); }
    Vec3 Target(const engine::Ref<engine::GameObject>& t) { return t->transform().position(); }
};

TEST_F(Driver, HandsHoldTheWheelAndFeetRestOnThePedals) {
    ASSERT_TRUE(animator().humanoid());
    game::IKRacer& r = racer();
    EXPECT_NEAR(glm::distance(Bone(HumanBone::LeftHand), Target(r.leftHandTarget)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Bone(HumanBone::RightHand), Target(r.rightHandTarget)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Bone(HumanBone::LeftFoot), Target(r.leftFootTarget)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Bone(HumanBone::RightFoot), Target(r.rightFootTarget)), 0.0f, 1e-3f);
    const engine::Quat hand = animator().Bone(HumanBone::RightHand)->rotation();
    EXPECT_NEAR(std::abs(glm::dot(hand, r.rightHandTarget->transform().rotation())), 1.0f, 1e-4f)
        << "the hand takes the grip's rotation";
}

TEST_F(Driver, TheHeadLooksTowardsTheLookTarget) {
    const engine::Transform& head = *animator().Bone(HumanBone::Head);
    const Vec3 to = glm::normalize(Target(racer().driverLookTarget) - head.position());
    EXPECT_NEAR(glm::dot(head.forward(), to), 1.0f, 1e-4f);
}

TEST_F(Driver, TheVehicleMovingTakesTheLimbsAlongEveryFrame) {
    vehicle.transform().SetPosition({40, 1, 9});
    vehicle.transform().SetLocalEulerAngles({0, 120, 0});
    Frame();
    EXPECT_NEAR(glm::distance(Bone(HumanBone::LeftHand), Target(racer().leftHandTarget)), 0.0f,
                1e-3f);
    EXPECT_NEAR(glm::distance(Bone(HumanBone::RightFoot), Target(racer().rightFootTarget)), 0.0f,
                1e-3f);
}

TEST_F(Driver, GoalsOutOfReachStretchTheArmTowardsThem) {
    game::IKRacer& r = racer();
    r.leftHandTarget->transform().SetPosition(driver.transform().position() + Vec3(-3, 0.5f, 2));
    Frame();
    const Vec3 shoulder = Bone(HumanBone::LeftUpperArm);
    const Vec3 dir = glm::normalize(Target(r.leftHandTarget) - shoulder);
    const Vec3 reached = Bone(HumanBone::LeftHand) - shoulder;
    EXPECT_NEAR(glm::dot(glm::normalize(reached), dir), 1.0f, 1e-3f);
    EXPECT_LT(glm::length(reached), glm::distance(Target(r.leftHandTarget), shoulder));
}

TEST_F(Driver, WithOnlyTheRightHandTargetNeitherHandIsPlaced) {
    // A second figure whose IKRacer has only the right hand's target.
    engine::GameObject* other = nullptr;
    {
        engine::Scene::ConstructionScope building(e.scenes().active());
        other = &Object("Other", Vec3(0.0f), &vehicle);
        other->transform().SetLocalPosition(kSeat);
        content::BuildDriverFigure(*other, true);
        other->GetComponent<game::IKRacer>()->leftHandTarget = nullptr;
    }
    Frame();
    const auto& a = *other->GetComponent<engine::Animator>();
    EXPECT_EQ(a.goal(LimbGoal::RightHand).positionWeight, 0.0f);
    EXPECT_EQ(a.goal(LimbGoal::LeftHand).positionWeight, 0.0f);
    EXPECT_EQ(a.goal(LimbGoal::LeftFoot).positionWeight, 1.0f) << "the feet do not depend on it";
}

TEST_F(Driver, TurningIkOffReleasesTheRightHandAndTheHeadOnly) {
    racer().enableIK = false;
    Frame();
    const auto& a = animator();
    EXPECT_EQ(a.goal(LimbGoal::RightHand).positionWeight, 0.0f);
    EXPECT_EQ(a.goal(LimbGoal::RightHand).rotationWeight, 0.0f);
    EXPECT_EQ(a.lookWeight(), 0.0f);
    EXPECT_EQ(a.goal(LimbGoal::LeftHand).positionWeight, 1.0f);
    EXPECT_EQ(a.goal(LimbGoal::RightFoot).positionWeight, 1.0f);
    EXPECT_GT(glm::distance(Bone(HumanBone::RightHand), Target(racer().rightHandTarget)), 0.05f)
        << "the right hand hangs at rest";
    racer().enableIK = true;
    Frame();
    EXPECT_NEAR(glm::distance(Bone(HumanBone::RightHand), Target(racer().rightHandTarget)), 0.0f,
                1e-3f);
}

TEST_F(Driver, SteeringLeftClosesAThirdOfTheLookTargetsGapInAFrameOfANinthOfASecond) {
    game::IKRacer& r = racer();
    ASSERT_EQ(r.vehicle(), nullptr) << "no vehicle controller: steer keeps its value";
    r.steer = -1.0f;
    const float x0 = r.driverLookTarget->transform().localPosition().x;
    ASSERT_FLOAT_EQ(x0, r.initialLookX());
    e.TickSeconds(1.0 / 9.0);
    EXPECT_NEAR(r.driverLookTarget->transform().localPosition().x, x0 - 1.0f / 3.0f, 1e-5f);
}

TEST_F(Driver, TheFigureIsPutBackOnItsSeatEveryFrame) {
    driver.transform().SetLocalPosition({5, 5, 5});
    Frame();
    EXPECT_EQ(driver.transform().localPosition(), kSeat);
}

// Every figure in a level used to cost a draw call per body-part size and colour; the
// parts are now two unit shapes sized by their objects and tinted in their colours over one
// material, so a figure is three batches and a second figure adds instances, not batches.
TEST_F(Driver, TwoFiguresDrawInTheBatchesOfOneWithEveryPartAtItsSize) {
    engine::RenderQueue one;
    one.Build(e.world(), Vec3(0, 0, -10));
    {
        engine::Scene::ConstructionScope building(e.scenes().active());
        auto& other = Object("Other", Vec3(0.0f), &vehicle);
        other.transform().SetLocalPosition(kSeat + Vec3(0.7f, 0, 0));
        content::BuildDriverFigure(other, true);
    }
    Frame();
    engine::RenderQueue two;
    two.Build(e.world(), Vec3(0, 0, -10));
    // The rounded block (shirt, trousers, shoes, pedals), the ball (skin, hair, eyes and
    // mouth) and the wheel.
    EXPECT_EQ(one.opaque().size(), 3u);
    EXPECT_EQ(one.shadowCasters().size(), 3u) << "the block, the ball and the wheel";
    EXPECT_EQ(two.opaque().size(), one.opaque().size());
    EXPECT_EQ(two.shadowCasters().size(), one.shadowCasters().size());
    EXPECT_EQ(two.rendererCount(), 2 * one.rendererCount());

    struct Part {
        const char* path;      // below the figure
        Vec3 size;             // metres, as drawn
        engine::Color colour;  // as drawn: the material's white times the renderer's tint
    };
    const Part parts[] = {
        {"Hips/Spine/Head/HeadShape", {0.20f, 0.245f, 0.22f}, {0.93f, 0.76f, 0.62f, 1}},
        {"Hips/Spine/Head/HeadHair", {0.215f, 0.17f, 0.232f}, {0.22f, 0.14f, 0.08f, 1}},
        {"Hips/Spine/SpineShape", {0.38f, 0.52f, 0.23f}, {0.20f, 0.45f, 0.80f, 1}},
        {"Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot/LeftFootShape",
         {0.11f, 0.08f, 0.26f},
         {0.08f, 0.08f, 0.09f, 1}},
    };
    for (const Part& p : parts) {
        const engine::Transform* t = driver.transform().Find(p.path);
        ASSERT_NE(t, nullptr) << p.path;
        const auto* r = t->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << p.path;
        EXPECT_EQ(r->material->mainColor(), engine::Color::White()) << p.path;
        EXPECT_EQ(r->tint, p.colour) << p.path;
        const Vec3 extent = r->mesh->BoundsMax() - r->mesh->BoundsMin();
        const engine::Mat4& model = t->LocalToWorld();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(glm::length(Vec3(model[axis])) * extent[axis], p.size[axis], 1e-5f)
                << p.path << " axis " << axis;
    }
}

}  // namespace

// The pass only changes how the figure is drawn: a frame that is not drawn leaves the
// bones where the animation put them, and a drawn frame poses only the figures that may
// show in it.
TEST_F(Driver, OnlyADrawnFrameThatMayShowTheFigurePosesIt) {
    game::IKRacer& r = racer();
    // Undrawn frames after the targets moved: the hand stays where the last pose put it.
    const Vec3 before = Bone(HumanBone::LeftHand);
    r.leftHandTarget->transform().SetPosition(r.leftHandTarget->transform().position() +
                                              Vec3(0, 0.15f, 0));
    e.Tick();
    e.Tick();
    EXPECT_EQ(Bone(HumanBone::LeftHand), before) << "no drawing, no pass";

    // A drawn frame whose view does not reach the figure: still no pass.
    int asked = 0;
    e.Tick();
    engine::Animator::PoseForDrawing(e.world(), [&](const Vec3& lo, const Vec3& hi) {
        ++asked;
        const Vec3 at = driver.transform().position();
        EXPECT_TRUE(glm::all(glm::lessThan(lo, at)) && glm::all(glm::greaterThan(hi, at)))
            << "the bounds asked about surround the figure";
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Bone(HumanBone::LeftHand), before);

    // One that shows it: the hand reaches the moved target.
    Frame();
    EXPECT_NEAR(glm::distance(Bone(HumanBone::LeftHand), Target(r.leftHandTarget)), 0.0f, 1e-3f);
}
