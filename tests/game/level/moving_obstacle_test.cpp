// Barrier arms and sliding gates: their open-and-shut cycle, where their moving part
// stands, and the real car meeting them on their levels (a shut arm fails the level, an
// open one lets the car through).
#include <cmath>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "content/data/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"
#include "game/level/moving_obstacle.h"

using game::MovingObstacle;
using spoton_test::LevelTitled;

namespace {

class Moving : public spoton_test::GameFixture {
  protected:
    void StartLevel(int level, int vehicle = 0) {
        EnterLevel(level, vehicle);
        ASSERT_TRUE(game::GameManager::Instance(engine));
    }
    game::GameManager& gm() { return *game::GameManager::Instance(engine); }
    // The level's first moving part named `name`.
    MovingObstacle& Part(const char* name) {
        std::vector<MovingObstacle*> parts;
        gm().SpawnedLevel->GetComponentsInChildren(parts);
        for (MovingObstacle* p : parts)
            if (p->gameObject().name() == name)
                return *p;
        SPOTON_ASSERT(false, "moving part missing");
        return *parts.front();
    }
    // Physics steps of 20 ms, one frame each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Tick(20'000'000);
    }
};

}  // namespace

TEST_F(Moving, TheCycleShutsOpensAndShutsAgainOnTime) {
    StartLevel(0);
    engine::GameObject& obj = engine.scenes().active().CreateObject("Part");
    auto& part = obj.AddComponent<MovingObstacle>();
    part.motion = MovingObstacle::Motion::Slide;
    part.openOffset = {-4.0f, 0.0f, 0.0f};
    part.closedSeconds = 4.0f;
    part.moveSeconds = 1.0f;
    part.openSeconds = 5.0f;
    part.offsetSeconds = 1.0f;  // a second into the shut part as the level starts
    // The cycle is 11 s: shut 0..4, opening 4..5, open 5..10, shutting 10..11.
    const struct {
        double at;  // seconds of the cycle's clock
        float openness, untilOpen, openLeft;
        const char* why;
    } cases[] = {
        {1.0, 0.0f, 4.0f, 0.0f, "the level starts a second into the shut part"},
        {4.5, 0.5f, 0.5f, 0.0f, "half way up, eased: the way is not open yet"},
        {5.0, 1.0f, 0.0f, 5.0f, "fully open: open for its whole five seconds"},
        {8.0, 1.0f, 0.0f, 2.0f, "open, two seconds left"},
        {10.5, 0.5f, 5.5f, 0.0f, "half way down: the next opening is a whole cycle on"},
        {12.0, 0.0f, 4.0f, 0.0f, "round again"},
    };
    double now = 1.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const int steps = int(std::lround((c.at - now) / 0.02));
        Steps(steps);
        now += steps * 0.02;
        EXPECT_NEAR(part.time(), c.at, 1e-6);
        EXPECT_NEAR(part.openness(), c.openness, 1e-4f);
        EXPECT_NEAR(part.UntilOpen(), c.untilOpen, 1e-3f);
        EXPECT_NEAR(part.OpenLeft(), c.openLeft, 1e-3f);
        EXPECT_NEAR(obj.transform().localPosition().x, -4.0f * c.openness, 1e-4f)
            << "the part stands where its openness says";
    }
}

TEST_F(Moving, TheBoomSwingsUpAboutItsPivotAndTheMapKnowsWhereItWillBe) {
    StartLevel(LevelTitled("Barrier Arm"));
    MovingObstacle& boom = Part("Boom");
    engine::Transform& t = boom.transform();
    const float length = 5.2f;  // the level's arm
    const engine::Vec3 pivot = t.position();
    const engine::Vec3 tipShut = t.TransformPoint({length, 0, 0});
    EXPECT_NEAR(tipShut.y, pivot.y, 1e-3f) << "shut, the boom lies level across the way";
    EXPECT_NEAR(glm::length(tipShut - pivot), length, 1e-3f);
    // Where the tip will stand open, as the map reckons it, before it moves there.
    const engine::Vec3 reckoned(boom.WorldMotion(1.0f) * engine::Vec4(tipShut, 1.0f));
    EXPECT_NEAR(reckoned.y - pivot.y, length * std::sin(glm::radians(85.0f)), 1e-3f);
    Steps(int(std::lround(boom.UntilOpen() / 0.02)) + 1);
    ASSERT_FLOAT_EQ(boom.openness(), 1.0f);
    const engine::Vec3 tipOpen = t.TransformPoint({length, 0, 0});
    EXPECT_NEAR(glm::length(tipOpen - reckoned), 0.0f, 1e-3f) << "it stands where it was reckoned";
    EXPECT_NEAR(tipOpen.x, pivot.x + length * std::cos(glm::radians(85.0f)), 1e-3f)
        << "it swung up over its post, not out sideways";
}

// The real car on the real level, gas held: into the shut arm it fails the level; with
// the arm up it drives under it and on.
TEST_F(Moving, TheShutArmStopsTheCarAndTheOpenOneLetsItThrough) {
    const struct {
        bool waitForOpen;
        bool fails;
        const char* why;
    } cases[] = {
        {false, true, "gas as the arm comes down: it is down when the car gets there"},
        {true, false, "gas once the arm is up: the car is under it and past in good time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StartLevel(LevelTitled("Barrier Arm"));
        MovingObstacle& boom = Part("Boom");
        const float armZ = boom.transform().position().z;
        Steps(25);  // the car settles
        // Until the arm has just come up, or has just come down again after that.
        while (boom.OpenLeft() < boom.openSeconds - 0.1f)
            Steps(1);
        if (!c.waitForOpen)
            while (boom.UntilOpen() < boom.closedSeconds + boom.moveSeconds - 0.1f)
                Steps(1);
        engine::VehicleController* car = engine::VehicleController::ActivePlayer(engine);
        ASSERT_NE(car, nullptr);
        engine::DriverInputs gas;
        gas.throttle = 1.0f;
        car->SetDriverInputs(gas);
        float furthest = -1e9f;
        for (int i = 0; i < 300 && !gm().LevelFailed->activeSelf(); ++i) {
            Steps(1);
            furthest = std::max(furthest, car->transform().position().z);
            if (furthest > armZ + 5.0f)
                break;
        }
        Steps(30);  // the failed panel comes half a second after a hit
        EXPECT_EQ(gm().LevelFailed->activeSelf(), c.fails);
        EXPECT_EQ(furthest > armZ, !c.fails) << "the car's root got to z " << furthest;
    }
}
