// Cameras: which one is the main camera, and where rays through the screen go.
#include "engine/render/camera.h"
#include "engine/ui/window_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using spoton_test::RenderWorld;

// One camera of a case, filled by position. The last two values are both flags and easy to swap:
// {"WinCamera", 1, false, true} is an inactive object whose camera component is enabled.
struct CameraSetup {
    const char* name;
    float depth;
    bool active;
    bool enabled;
};

// The cameras are created in the order listed, and TieGoesToTheFirst depends on that order.
struct MainCase {
    const char* name;
    std::vector<CameraSetup> cameras;
    const char* expected;  // "" for none
    const char* reason;
};

// Holds no state: each case builds its own world in the test body, so no camera carries over to
// the next.
class MainCamera : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainCamera, IsTheActiveOneWithTheHighestDepth) {
    const MainCase& c = GetParam();
    RenderWorld w;
    for (const CameraSetup& s : c.cameras) {
        auto& obj = w.scene().CreateObject(s.name);
        auto& cam = obj.AddComponent<Camera>();
        cam.depth = s.depth;
        cam.SetEnabled(s.enabled);
        obj.SetActive(s.active);
    }
    Camera* main = Camera::Main(w.engine.world());
    // A null result becomes an empty string, so the case without cameras compares with "" and
    // nothing is dereferenced.
    EXPECT_EQ(main ? main->gameObject().name() : std::string(), c.expected) << c.reason;
}

// The names given by the lambda become part of the test names, so each must be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCamera,
    ::testing::Values(MainCase{"None", {}, "", "no camera, no main camera"},
                      MainCase{"Driving",
                               {{"DrivingCamera", 0, true, true}, {"WinCamera", 1, false, true}},
                               "DrivingCamera",
                               "the win camera waits inactive while driving"},
                      MainCase{"WinShown",
                               {{"DrivingCamera", 0, true, true}, {"WinCamera", 1, true, true}},
                               "WinCamera",
                               "shown, the win camera's higher depth wins"},
                      MainCase{"DisabledComponent",
                               {{"DrivingCamera", 0, true, true}, {"WinCamera", 1, true, false}},
                               "DrivingCamera",
                               "a disabled camera component does not count"},
                      MainCase{"TieGoesToTheFirst",
                               {{"First", 2, true, true}, {"Second", 2, true, true}},
                               "First",
                               "among equal depths the first created wins"},
                      MainCase{"NegativeDepth",
                               {{"Low", -5, true, true}},
                               "Low",
                               "any depth will do when it is the only one"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rays : ::testing::Test {
    // Must stay declared before camera: members are initialised in order of declaration, and
    // camera is created in this world's scene. Each test gets a new fixture, so a changed field of
    // view or view size does not leak into the next.
    RenderWorld w;
    Camera& camera = w.scene().CreateObject("Camera").AddComponent<Camera>();
    void Place(const Vec3& at, const Vec3& euler) { camera.transform().SetLocalPose(at, euler); }
};

TEST_F(Rays, TheScreenCentreLooksAlongTheCameraForward) {
    Place({1, 2, 3}, {20, 40, 0});
    const engine::Ray r = camera.ScreenPointToRay({960, 540});
    EXPECT_NEAR(glm::distance(r.origin, Vec3(1, 2, 3)), 0.0f, 1e-5f);
    // For unit vectors a dot product of 1 means the same direction; the tolerance lets through
    // about a quarter of a degree.
    EXPECT_NEAR(glm::dot(r.direction, camera.transform().forward()), 1.0f, 1e-5f);
}

TEST_F(Rays, TheLeftHandedFrameShowsRightOnTheRightAndUpAtTheTop) {
    Place({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(camera.WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({0, 1, 5}).y, 0.5f);
    // The z of a viewport point is the distance ahead of the camera in world units, not a depth
    // between 0 and 1.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 5}).z, 5.0f, 1e-5f);
    // Design pixels grow downwards: the top-left corner looks up and to the left.
    const Vec3 d = camera.ScreenPointToRay({0, 0}).direction;
    EXPECT_LT(d.x, 0.0f);
    EXPECT_GT(d.y, 0.0f);
}

TEST_F(Rays, ARayThroughAProjectedPointPassesThroughIt) {
    Place({-3, 4, -8}, {25, 15, 0});
    camera.fieldOfView = 55.0f;
    // All four points lie ahead of the camera.
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(2, 0.5f, 3), Vec3(-4, 0, 10), Vec3(1, 3, -2)}) {
        const Vec3 v = camera.WorldToViewportPoint(p);
        const engine::Ray r = camera.ViewportPointToRay({v.x, v.y});
        const Vec3 toPoint = p - r.origin;
        const float along = glm::dot(toPoint, r.direction);
        // Taking away the part along the ray leaves the offset square to it, whose length is the
        // point's distance from the ray's line. This needs a direction of unit length.
        EXPECT_NEAR(glm::length(toPoint - r.direction * along), 0.0f, 1e-3f)
            << "point (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
}

TEST_F(Rays, ScreenEdgesMeetTheFieldOfView) {
    Place({0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 60.0f;
    const Vec3 top = camera.ScreenPointToRay({960, 0}).direction;
    EXPECT_NEAR(glm::degrees(std::atan2(top.y, top.z)), 30.0f, 1e-3f) << "half the vertical view";
    const Vec3 right = camera.ScreenPointToRay({1920, 540}).direction;
    // The aspect ratio scales the tangent, not the angle: 0.577 * 16 / 9 is about 1.026, or 45.7
    // degrees to the side, where scaling the angle itself would give 53.3.
    EXPECT_NEAR(right.x / right.z, std::tan(glm::radians(30.0f)) * 16.0f / 9.0f, 1e-4f);
}

TEST_F(Rays, AWideWindowKeepsDesignPointsWhereTheUiDrawsThem) {
    Place({0, 0, 0}, {0, 0, 0});
    camera.SetViewSize({2400, 1000});  // wider than 16:9: the design screen grows in width
    // The design screen covers the window: its right edge is the window's right edge.
    const engine::Vec2 design = engine::WindowFit({2400, 1000}).designSize();
    // Half the design height matches the viewport's 0.5, so both rays aim at the middle of the
    // right edge.
    const Vec3 viaDesign = camera.ScreenPointToRay({design.x, design.y * 0.5f}).direction;
    const Vec3 viaViewport = camera.ViewportPointToRay({1.0f, 0.5f}).direction;
    EXPECT_NEAR(glm::distance(viaDesign, viaViewport), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.4f);
}

TEST_F(Rays, APortraitLensShiftMovesThePictureUpAndRaysFollow) {
    Place({0, 0, 0}, {0, 0, 0});
    camera.portraitLensShift = 0.3f;
    camera.SetViewSize({1080, 2400});
    const Vec3 ahead = camera.WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    // The shift counts in half heights, and a half height is 0.5 of the viewport: 0.5 + 0.3 * 0.5
    // = 0.65.
    EXPECT_NEAR(ahead.y, 0.65f, 1e-5f) << "drawn above the middle";
    const Vec3 back = camera.ViewportPointToRay({0.5f, 0.65f}).direction;
    EXPECT_NEAR(glm::distance(back, Vec3(0, 0, 1)), 0.0f, 1e-5f);
    // A point off the axis shows that projection and ray apply the same shift away from the centre
    // too.
    const Vec3 low = camera.WorldToViewportPoint({0, -3, 10});
    const Vec3 lowRay = camera.ViewportPointToRay({low.x, low.y}).direction;
    EXPECT_NEAR(glm::distance(lowRay, glm::normalize(Vec3(0, -3, 10))), 0.0f, 1e-5f);

    camera.portraitLensShift = -0.9f;  // down, at most half the half height
    // The shift is held at -0.5, giving 0.5 - 0.5 * 0.5 = 0.25; unlimited it would give 0.05. No
    // SetViewSize comes between, so a changed shift must take effect by itself.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 10}).y, 0.25f, 1e-5f);

    camera.SetViewSize({1920, 1080});  // landscape: no shift
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 10}).y, 0.5f, 1e-5f);
}

TEST_F(Rays, ANarrowViewKeepsTheWideViewsWidthUpToALimit) {
    Place({0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 55.0f;
    struct Case {
        const char* reason;
        engine::Vec2 view;
        float expected;  // vertical degrees
    };
    // Half the width seen at distance 1 in a 16:9 view, about 0.925; narrower views try to keep
    // it.
    const float wideHalfWidth = std::tan(glm::radians(27.5f)) * 16.0f / 9.0f;
    // At 4:3 the half height is 0.925 * 0.75 = 0.694, which opens the angle to about 69.5 degrees.
    // The phone would need about 128 degrees to keep the width, so the limit applies instead.
    const std::vector<Case> cases = {
        {"16:9 keeps its angle", {1920, 1080}, 55.0f},
        {"wider keeps it too", {2400, 1080}, 55.0f},
        {"4:3 opens to keep the width",
         {800, 600},
         glm::degrees(2.0f * std::atan(wideHalfWidth * 0.75f))},
        {"an upright phone opens up to the limit",
         {1080, 2400},
         engine::Camera::kMaxVerticalFieldOfView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // One camera goes through all the cases with fieldOfView left at 55, so the vertical angle
        // has to follow from the current view size.
        camera.SetViewSize(c.view);
        EXPECT_NEAR(camera.verticalFieldOfView(), c.expected, 1e-3f);
        // The rays agree with the projection: the top edge of the view is the angle's edge.
        const Vec3 top = camera.ViewportPointToRay({0.5f, 1.0f}).direction;
        EXPECT_NEAR(glm::degrees(std::atan2(top.y, top.z)), c.expected * 0.5f, 1e-3f);
    }
}

TEST(TargetCameras, AreListedWhenShownAndNeverMain) {
    RenderWorld w;
    auto& main = w.scene().CreateObject("DrivingCamera").AddComponent<Camera>();
    auto& rear = w.scene().CreateObject("RearCamera").AddComponent<Camera>();
    rear.targetTexture = std::make_shared<engine::Texture>("Picture", 16, 9);
    rear.depth = 5.0f;  // a higher depth does not make a picture's camera the main one
    auto& other = w.scene().CreateObject("Mirror").AddComponent<Camera>();
    other.targetTexture = std::make_shared<engine::Texture>("Mirror", 16, 9);
    // Compared by address: the reference must still be good after more cameras are added.
    EXPECT_EQ(Camera::Main(w.engine.world()), &main);
    std::vector<Camera*> targets;
    Camera::Targets(w.engine.world(), targets);
    // The order counts in this comparison: targets are listed as created.
    EXPECT_EQ(targets, (std::vector<Camera*>{&rear, &other}));
    rear.gameObject().SetActive(false);
    other.SetEnabled(false);
    // The vector still holds two cameras from the call before, so an empty result also shows that
    // Targets drops old contents.
    Camera::Targets(w.engine.world(), targets);
    EXPECT_TRUE(targets.empty()) << "hidden or disabled, no picture is drawn";
    main.gameObject().SetActive(false);
    rear.gameObject().SetActive(true);
    // The rear camera is active and enabled again, yet its target texture keeps it from standing
    // in for the hidden main one.
    EXPECT_EQ(Camera::Main(w.engine.world()), nullptr) << "and none takes the screen";
}

}  // namespace
