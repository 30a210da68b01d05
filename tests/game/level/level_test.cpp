// The driving scene: level start, the win sequence, collision failure, stage zones, the
// level commands, music and the rewards.
#include <cmath>

#include "../game_fixture.h"
#include "content/data/vehicle_data.h"
#include "content/look/wheel_look.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_driver.h"
#include "game/level/drive_and_door.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game/level/hit_detection.h"
#include "game/level/stage_hit.h"

using game::GameManager;
using spoton_test::GameFixture;

namespace {

// Each test enters the real driving scene through StartLevel, then calls the game's callbacks and
// commands directly and steps time with Run. Triggers and contacts are passed in by hand, so no
// test has to steer a car into anything.
class Level : public GameFixture {
  protected:
    // Indices are zero-based: level 9 is shown as "Level 10". The store has to be filled before
    // Enter, because the scene picks its level, car and controls from these keys as it starts.
    void StartLevel(int level = 0, int vehicle = 0, int controls = 1) {
        store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
        store().SetInt("SelectedLevel", level);
        store().SetInt("SelectedCar", vehicle);
        // Written after the seeding, whose callback sets the same key, so the caller's choice
        // wins.
        store().SetInt("Controls", controls);
        Enter("GamePlay");
        // A failed ASSERT returns only from this helper; the calling test goes on to its next
        // line.
        ASSERT_TRUE(GameManager::Instance(engine));
    }
    // Looked up on each call, so after the scene is entered again a test gets the current manager.
    // It is dereferenced unchecked, so StartLevel must have run first.
    GameManager& gm() { return *GameManager::Instance(engine); }
    engine::GameObject& Find(const char* name) {
        engine::GameObject* o = engine.world().Find(name, true);
        SPOTON_ASSERT(o != nullptr, "test object missing");
        return *o;
    }
    // A collider tagged `tag` to hand to trigger callbacks.
    engine::Collider& Probe(const char* tag) {
        // Every call makes a new object, so two probes with the same tag act as two different
        // colliders.
        auto& obj = engine.scenes().active().CreateObject("Probe");
        obj.SetTag(tag);
        return obj.AddComponent<engine::BoxCollider>();
    }
    // Searched for under the current SpawnedLevel each time. After a restart or a level change
    // this gives the new level's finish, so don't keep the reference across one.
    game::FinishPoint& Finish() {
        return *gm().SpawnedLevel->transform()
                    .Find("FinishPoint")
                    ->gameObject()
                    .GetComponent<game::FinishPoint>();
    }
    std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    // An empty reference counts as inactive. Only the object's own flag is read, not its parents'.
    bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
};

}  // namespace

TEST_F(Level, StartPlacesTheStoredLevelAndVehicleAndStartsTheMusic) {
    StartLevel(9, 2);
    EXPECT_EQ(gm().currentLevel, 9);
    EXPECT_EQ(gm().currentVehicle, 2);
    EXPECT_EQ(TextOf(gm().LevelText), "Level 10");
    EXPECT_EQ(gm().SpawnedLevel->name(), "Level10");
    EXPECT_EQ(gm().SpawnedVehicle->transform().parent(), &gm().VehicleSpawnPoint->transform());
    auto* controller = gm().SpawnedVehicle->GetComponent<engine::VehicleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->engineRunning());
    EXPECT_TRUE(gm().TrackSource->isPlaying());
    EXPECT_EQ(gm().TrackSource->clip, gm().Tracks[0]);
    for (auto* panel : {&gm().LevelCompleted, &gm().LevelFailed, &gm().PausePanel})
        EXPECT_FALSE(Active(*panel));
}

TEST_F(Level, ControlsMapToTheVehicleSchemes) {
    // The last row is a stored value outside 0 to 2, which ends up as Tilt just as 2 does.
    const struct {
        int stored;
        game::ControlScheme expected;
    } cases[] = {{0, game::ControlScheme::TouchButtons},
                 {1, game::ControlScheme::SteeringWheel},
                 {2, game::ControlScheme::Tilt},
                 {7, game::ControlScheme::Tilt}};
    for (const auto& c : cases) {
        StartLevel(0, 0, c.stored);
        // Fetched anew on every pass, since StartLevel has just entered the scene again.
        const game::PlayerDriver* driver = game::PlayerDriver::Of(engine);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->scheme(), c.expected) << c.stored;
    }
}

TEST_F(Level, StoredIndicesOutsideTheListsFallBackToTheFirst) {
    // One index is past the end and the other is negative, so both sides of the range check are
    // covered.
    StartLevel(999, -3);
    EXPECT_EQ(gm().currentLevel, 0);
    EXPECT_EQ(gm().currentVehicle, 0);
    EXPECT_EQ(TextOf(gm().LevelText), "Level 1");
}

TEST_F(Level, WinSequencePaysAfterTenSecondsAndArmsOnce) {
    StartLevel(4);
    // Higher than the 5 that winning level index 4 writes, so the check at the end can tell
    // overwriting from keeping the maximum.
    store().SetInt("CurrentLevel", 7);
    game::FinishPoint& finish = Finish();
    finish.OnTriggerEnter(Probe("Untagged"));
    EXPECT_TRUE(finish.armed()) << "only the player's colliders count";

    finish.OnTriggerEnter(Probe("Player"));
    EXPECT_FALSE(finish.armed());
    auto* body = gm().SpawnedVehicle->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(gm().SpawnedVehicle->GetComponent<engine::VehicleController>()->engineRunning());
    EXPECT_TRUE(gm().TrackSource->isPaused());
    EXPECT_FALSE(Active(gm().ControllerPanel));
    EXPECT_FALSE(Active(gm().DrivingCamera));
    finish.OnTriggerEnter(Probe("Player"));  // a second collider of the car: nothing more

    // 9.9 s and then 0.2 s more straddle the 10 s mark: nothing may be paid at 9.9 s, and
    // everything must be in place at 10.1 s.
    Run(9.9);
    EXPECT_EQ(store().GetInt("CC"), 0) << "nothing is paid before 10 s";
    EXPECT_FALSE(Active(gm().LevelCompleted));
    Run(0.2);
    // The reward varies between runs, so only its range is checked here; the labels are then
    // compared with the amount actually paid.
    const int coins = store().GetInt("CC");
    EXPECT_GE(coins, 300);
    EXPECT_LE(coins, 799);
    // The balance started at 0, so a second payment from the repeated trigger would leave it above
    // the amount of one win.
    EXPECT_EQ(gm().coinsAmount, coins) << "paid once";
    EXPECT_EQ(TextOf(gm().TotalCoinInComplete), std::to_string(coins));
    EXPECT_EQ(TextOf(gm().DoubleCoinInComplete), std::to_string(2 * coins));
    EXPECT_EQ(TextOf(gm().LevelNoInComplete), "Level 5");
    EXPECT_TRUE(Active(gm().LevelCompleted));
    // Index 4 was won, so the key for the next index, 5, is set. SelectedLevel stays at 4, since
    // winning alone does not move on.
    EXPECT_EQ(store().GetInt("Levels5"), 1);
    EXPECT_EQ(store().GetInt("CurrentLevel"), 5) << "overwritten even when lower";
    EXPECT_EQ(store().GetInt("SelectedLevel"), 4);
}

TEST_F(Level, DoorsOpenAndCloseAndTheCameraGlidesToItsSpot) {
    StartLevel();
    auto* doors = gm().SpawnedVehicle->GetComponent<game::DriveAndDoor>();
    ASSERT_FALSE(doors->Door.empty());
    // Taken before the trigger, because the win switches the driving camera off and the door
    // camera must start from this very spot.
    const engine::Vec3 view = gm().DrivingCamera->transform().position();
    Finish().OnTriggerEnter(Probe("Player"));
    // A reference, so the later checks read the camera's position at that moment, not the one at
    // the start.
    const auto& cam = doors->Camera->transform();
    EXPECT_TRUE(doors->Camera->activeSelf());
    EXPECT_LT(glm::length(cam.position() - view), 1e-3f) << "takes over where the view was";
    Run(2.05);
    EXPECT_NEAR(doors->Door[0]->transform().localEulerAngles().y, 60.0f, 0.5f) << "open at 2 s";
    // Brings the time since the win to 5.15 s, just past the doors' closing at 5 s and well past
    // the 3 s glide.
    Run(3.1);
    EXPECT_NEAR(doors->Door[0]->transform().localEulerAngles().y, 0.0f, 0.5f) << "shut at 5 s";
    const game::WinShot& shot = Finish().winShot();
    EXPECT_TRUE(shot.clear);
    EXPECT_LT(glm::length(cam.localPosition() - shot.position), 1e-3f) << "glided there in 3 s";
    const engine::Vec3 toCar = gm().SpawnedVehicle->transform().position() - cam.position();
    // A dot product above 0.95 means the car lies within about 18 degrees of the camera's forward
    // axis.
    EXPECT_GT(glm::dot(glm::normalize(toCar), cam.forward()), 0.95f) << "facing the car";
}

TEST_F(Level, RestartBeforeTheEndCancelsThePendingWin) {
    StartLevel();
    Finish().OnTriggerEnter(Probe("Player"));
    Run(5.0);
    gm().Restart();
    // 5 s and 6 s make 11 s since the win, so a payout that survived the restart would have come
    // due by now.
    Run(6.0);
    EXPECT_EQ(store().GetInt("CC"), 0);
    EXPECT_FALSE(Active(gm().LevelCompleted));
    // Finish() searches the level spawned by the restart, so this is not the finish that was
    // triggered above.
    EXPECT_TRUE(Finish().armed()) << "a fresh, armed finish";
    EXPECT_TRUE(gm().TrackSource->isPlaying());
    EXPECT_FALSE(gm().SpawnedVehicle->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(Level, ObstacleContactsFailTheLevelOncePerObstacle) {
    StartLevel();
    auto& device = engine.Get<engine::Device>();
    auto& car = *gm().SpawnedVehicle;
    engine::Collision hit;
    // The contact is built by hand from the car's own Body collider and rigidbody, as the obstacle
    // would receive it from physics.
    hit.collider = car.transform().Find("Body")->gameObject().GetComponent<engine::Collider>();
    hit.rigidbody = car.GetComponent<engine::Rigidbody>();
    std::vector<game::HitDetection*> obstacles;
    gm().SpawnedLevel->GetComponentsInChildren(obstacles, true);
    ASSERT_GE(obstacles.size(), 2u);

    engine::Collision stranger;
    stranger.collider = &Probe("Untagged");
    obstacles[0]->OnCollisionEnter(stranger);
    EXPECT_EQ(device.vibrations(), 0) << "only the player counts";

    obstacles[0]->OnCollisionEnter(hit);
    EXPECT_EQ(device.vibrations(), 1);
    // The engine stops at the contact itself; the failure panel follows half a second later.
    EXPECT_FALSE(car.GetComponent<engine::VehicleController>()->engineRunning());
    Run(0.3);
    obstacles[0]->OnCollisionEnter(hit);
    EXPECT_EQ(device.vibrations(), 2);
    // Time since the first contact is now 0.45 s, and the next run makes it 0.55 s. Were the delay
    // counted from the second contact at 0.3 s, the panel would not show until 0.8 s.
    Run(0.15);
    EXPECT_FALSE(Active(gm().LevelFailed));
    Run(0.1);
    EXPECT_TRUE(Active(gm().LevelFailed)) << "0.5 s after the first contact";
    EXPECT_EQ(TextOf(gm().LevelInFail), "Level 1");
    EXPECT_EQ(TextOf(gm().LevelNoInFail), "Lev 1");
    EXPECT_EQ(TextOf(gm().LevelNoNextInFail), "Lev 2");
    // Checked at 0.55 s, when a step left over from the second contact would still be waiting for
    // 0.8 s.
    EXPECT_FALSE(obstacles[0]->IsInvoking("ActiveFailedPanel"))
        << "the second contact's step is cancelled";
    EXPECT_TRUE(Finish().armed()) << "a failure leaves the finish armed";

    obstacles[1]->OnCollisionEnter(hit);
    EXPECT_TRUE(obstacles[1]->IsInvoking("ActiveFailedPanel")) << "each obstacle has its own step";
}

TEST_F(Level, StageZoneRotatesTheVehicleWhileItIsInside) {
    StartLevel(12);  // the turntable level
    game::StageHit* stage = nullptr;
    std::vector<game::StageHit*> stages;
    gm().SpawnedLevel->GetComponentsInChildren(stages, true);
    ASSERT_EQ(stages.size(), 1u);
    stage = stages[0];
    // Entering is filtered by tag, while the exit at the end of the test is not: an untagged
    // collider cannot start the hold but can end it.
    stage->OnTriggerEnter(Probe("Untagged"));
    EXPECT_FALSE(stage->holding());
    stage->OnTriggerEnter(Probe("Player"));
    EXPECT_TRUE(stage->holding());
    Run(4.5);  // the turn takes 4 s
    EXPECT_NEAR(stage->transform().localEulerAngles().y, 90.0f, 0.5f);
    // The car must have turned along with the stage; its tolerance is twice the stage's.
    EXPECT_NEAR(gm().SpawnedVehicle->transform().localEulerAngles().y, 90.0f, 1.0f);
    stage->OnTriggerExit(Probe("Untagged"));  // any collider leaving ends it
    EXPECT_FALSE(stage->holding());
}

TEST_F(Level, NextAndSkipMoveOnAndTheLastLevelGoesHome) {
    StartLevel(3);
    gm().OnNext();
    EXPECT_EQ(store().GetInt("SelectedLevel"), 4);
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_EQ(TextOf(gm().LevelText), "Level 5");
    // The stored index and the label are right as soon as OnNext returns; the spawned level is
    // checked after a few frames.
    Run(0.1);
    EXPECT_EQ(gm().SpawnedLevel->name(), "Level5");

    // Skipping from index 4 leaves the same two progress keys as winning it, Levels5 = 1 and
    // CurrentLevel = 5, and also moves on to index 5.
    gm().RewardSkipLevel();
    EXPECT_EQ(store().GetInt("Levels5"), 1);
    EXPECT_EQ(store().GetInt("CurrentLevel"), 5);
    EXPECT_EQ(store().GetInt("SelectedLevel"), 5);
    EXPECT_EQ(TextOf(gm().LevelText), "Level 6");

    const int last = int(gm().Levels.size()) - 1;
    StartLevel(last);
    gm().OnNext();
    EXPECT_EQ(store().GetInt("SelectedLevel"), last) << "no index past the list is stored";
    EXPECT_TRUE(RunUntilScene("Garage", 2.0)) << "the last level's next leaves for the garage";
}

TEST_F(Level, PauseSlowsTimeAHundredfoldAndHomeRestoresIt) {
    StartLevel();
    gm().OnPause();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.01f);
    EXPECT_TRUE(Active(gm().PausePanel));
    gm().OnResume();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(Active(gm().PausePanel));
    gm().OnPause();
    // Called while paused: the time scale must be back at 1 at once, or the garage would be
    // entered at a hundredth of normal speed.
    gm().OnHome();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(RunUntilScene("Garage", 2.0));
}

TEST_F(Level, PlaylistWrapsBothWays) {
    StartLevel();
    const int n = int(gm().Tracks.size());
    // With only two tracks, previous and next would land on the same one, and the test could not
    // tell the directions apart.
    ASSERT_GE(n, 3);
    gm().PlayPrevTrack();
    EXPECT_EQ(gm().currentTrack(), n - 1) << "previous from the first plays the last";
    EXPECT_EQ(gm().TrackSource->clip, gm().Tracks[std::size_t(n - 1)]);
    gm().PlayNextTrack();
    EXPECT_EQ(gm().currentTrack(), 0) << "next from the last plays the first";
    EXPECT_TRUE(gm().TrackSource->isPlaying());
}

TEST_F(Level, GearCommands) {
    StartLevel();
    auto* v = engine::VehicleController::ActivePlayer(engine);
    ASSERT_NE(v, nullptr);
    gm().ChangeGear(2);
    EXPECT_TRUE(v->semiAutomatic());
    EXPECT_TRUE(Active(gm().Gears[1]));
    EXPECT_FALSE(Active(gm().Gears[0]));
    // The gear is read after half a second, which gives the shift time to finish.
    Run(0.5);
    EXPECT_EQ(v->currentGear(), -1);
    gm().ChangeGear(1);
    EXPECT_TRUE(v->neutral());
    EXPECT_TRUE(Active(gm().Gears[1])) << "neutral leaves the indicator";
    // The value is still recorded in gearDirection, but the car stays in neutral as the call
    // before left it.
    gm().ChangeGear(3);
    EXPECT_EQ(gm().gearDirection, 3);
    EXPECT_TRUE(v->neutral()) << "an unknown value changes nothing else";
    // Must undo both earlier commands: out of neutral, and from gear -1 back to gear 0.
    gm().ChangeGear(0);
    Run(0.5);
    EXPECT_EQ(v->currentGear(), 0);
    EXPECT_FALSE(v->neutral());
}

TEST_F(Level, DoubleCoinsPaysTwiceAndCountsUpOnTheLabel) {
    StartLevel();
    store().SetInt("CC", 500);
    // Set by hand to stand for a finished win. The reward adds twice this amount to the balance:
    // 500 + 2 * 500 = 1500.
    gm().coinsAmount = 500;  // the win paid 500
    gm().OfferDoubleCoins();
    EXPECT_TRUE(Active(gm().DoubleCoinsButton));
    gm().RewardDoubleCoins();
    EXPECT_EQ(store().GetInt("CC"), 1500);
    EXPECT_EQ(TextOf(gm().TotalCoinInComplete), "500") << "the first frame shows the start";
    EXPECT_EQ(gm().TotalCoinInComplete->color, engine::Color::Green());
    EXPECT_FALSE(Active(gm().DoubleCoinsButton)) << "the offer hides once paid";
    // Long enough for the count to end, when the label turns from green back to white.
    Run(1.6);
    EXPECT_EQ(TextOf(gm().TotalCoinInComplete), "1000");
    EXPECT_EQ(gm().TotalCoinInComplete->color, engine::Color::White());
    gm().RewardDoubleCoins();  // a second video for the same win
    EXPECT_EQ(store().GetInt("CC"), 1500) << "paid once per win";
}

TEST_F(Level, CountUpFrameByFrame) {
    StartLevel();
    auto label = gm().TotalCoinInComplete;
    std::vector<std::string> shown;
    gm().StartCountAdd(100, 250, label, 1.5f);
    // Taken before any tick, so StartCountAdd itself must write the starting number.
    shown.push_back(label->text);
    for (int i = 0; i < 4; ++i) {
        // Ticks are in nanoseconds. Each half second is a third of the 1.5 s count and adds (250 -
        // 100) / 3 = 50; the fourth tick goes past the end and must stay at 250.
        engine.Tick(500'000'000);  // half-second frames
        shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "150", "200", "250", "250"}));
    EXPECT_EQ(label->color, engine::Color::White());
}

// The car that drives wears what the garage fitted: its stored plate text on both plates
// (cut to the length the garage's entry takes) and its stored rim's own shape on every
// wheel.
TEST_F(Level, TheDrivingCarShowsItsStoredPlateAndRims) {
    const struct {
        const char* stored;
        const char* shown;
    } plates[] = {
        {"SPOT-0N", "SPOT-0N"},
        {"", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"},  // a hand-edited store: cut to ten
    };
    for (const auto& p : plates) {
        store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
        store().SetString("NumberPlate2", p.stored);
        // Rim design 3 for car index 2, the same index that is looked up in RimDesigns() at the
        // end.
        store().SetInt("Rims2", 3);
        store().SetInt("Rims23", 1);
        store().SetInt("Vehicles2", 1);
        store().SetInt("SelectedCar", 2);
        Enter("Garage");  // the player's way: the garage puts the stored look on
        // This seeds the store a second time, so the checks also rely on seeding leaving the plate
        // and rim set above alone.
        StartLevel(0, 2);
        engine.Tick();
        engine::GameObject& car = *gm().SpawnedVehicle;
        for (const char* end : {"FrontPlate", "BackPlate"})
            EXPECT_EQ(car.transform().Find(end)->gameObject().GetComponent<engine::Text3D>()->text,
                      p.shown)
                << end << " for a stored \"" << p.stored << "\"";
        // Points at the first wheel's mesh; the other wheels are compared with it, so the shape
        // needs checking only once.
        const engine::MeshRef* first = nullptr;
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            const auto* rim =
                car.transform().Find(wheel)->gameObject().GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(rim && rim->mesh) << wheel;
            if (!first)
                first = &rim->mesh;
            EXPECT_EQ(rim->mesh, *first) << wheel << " wears the same rim";
        }
        const content::VehicleData& suv = content::LoadAllVehicles()[2];
        // Vertex positions are compared exactly, with no tolerance, so the fitted rim has to come
        // from the same design and the same wheel radius.
        EXPECT_EQ(
            (*first)->positions,
            content::look::WheelMesh(content::look::RimDesigns()[3], suv.wheelRadius).positions)
            << "the fitted rim's own shape";
    }
}
