// The splash: "Initilizer" kept alive, the garage loaded after 3 s of scaled time, the
// sounds prebuilt meanwhile, and the garage start-up seeding the store.
#include <vector>

#include "../game_fixture.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sound_prebuilder.h"
#include "content/audio/sounds.h"
#include "content/data/vehicle_data.h"
#include "content/scenes/vehicle_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/garage/main_menu.h"
#include "game/startup/scene_list.h"
#include "game/startup/splash_activity.h"

using spoton_test::GameFixture;

// Runs the start-up scenes frame by frame and checks what they leave behind. The splash tests load
// that scene directly and step the engine, most of them until the garage's load begins, then read
// the objects, clips and meshes made by then. The garage tests enter the garage at once, tick so
// that its start-up runs, and read the store and the menu's buttons. Waits are measured on the
// engine's clock, so they depend on the frames ticked.
class Splash : public GameFixture {};

TEST_F(Splash, LoadsTheGarageThreeSecondsAfterStartAndKeepsTheInitializer) {
    engine.scenes().LoadNow(game::scenes::kSplashBuildIndex);
    // Held across the scene change, so the last checks ask about this same object and not about a
    // new one of the same name.
    engine::Ref<engine::GameObject> init(engine.world().Find("Initilizer"));
    ASSERT_TRUE(init);
    // Stops 0.02 s short of the wait, a little over one frame at 60 a second, so a load begun
    // early is caught here.
    engine.RunFor(2.98);
    EXPECT_EQ(engine.scenes().active().name(), "Splash");
    EXPECT_FALSE(engine.scenes().loading());
    // Single ticks catch the frame in which the load begins. The 4 s limit ends the loop if it
    // never does, and the upper bound below then fails.
    while (!engine.scenes().loading() && engine.time().time() < 4.0)
        engine.Tick();
    EXPECT_GE(engine.time().time(), 3.0) << "the load starts at 3 s";
    EXPECT_LT(engine.time().time(), 3.0 + 2.0 / 60) << "measured from the first frame";
    ASSERT_TRUE(RunUntilScene("Garage", 0.1)) << "and finishes within a few frames";
    EXPECT_EQ(engine.scenes().active().buildIndex(), game::scenes::kGarageBuildIndex);
    EXPECT_TRUE(init) << "the set-up object outlives the splash";
    EXPECT_EQ(&init->scene(), &engine.scenes().keepAlive());
}

TEST_F(Splash, EverySoundIsMadeWhileTheSplashShows) {
    engine.scenes().LoadNow(game::scenes::kSplashBuildIndex);
    engine::GameObject* init = engine.world().Find("Initilizer");
    ASSERT_NE(init, nullptr);
    auto* prebuilder = init->GetComponent<content::SoundPrebuilder>();
    ASSERT_NE(prebuilder, nullptr) << "the splash prebuilds the sounds";
    // The engine's own bank: a new engine starts with no clip made.
    const content::SoundBank& bank = content::SoundBank::Of(engine);
    EXPECT_EQ(bank.readyCount(), 0);

    while (!engine.scenes().loading() && engine.time().time() < 4.0)
        engine.Tick();
    ASSERT_TRUE(engine.scenes().loading()) << "the splash starts the garage's load";
    EXPECT_TRUE(bank.complete()) << bank.readyCount() << " of " << content::Sounds::Names().size()
                                 << " clips made in the splash's frames";
    // A complete bank alone would not prove the prebuilding, since clips made on request fill it
    // too; none may have come that way.
    EXPECT_EQ(bank.madeOnDemand(), 0);
    EXPECT_FALSE(prebuilder->enabled()) << "done, it stops running";
    // Taken as the load begins and compared after a second in the garage: one more prebuild step
    // there would raise the count.
    const int slices = bank.prebuildSteps();
    ASSERT_TRUE(RunUntilScene("Garage", 0.5));
    engine.RunFor(1.0);
    EXPECT_EQ(bank.prebuildSteps(), slices) << "no work left for the garage's frames";
}

TEST_F(Splash, TheWaitRunsOnTheScaledClock) {
    engine.scenes().LoadNow(game::scenes::kSplashBuildIndex);
    engine.time().SetTimeScale(0.5f);
    // At half speed 5.9 s of running is 2.95 s of scaled time, just under the wait; the 3 s are
    // reached at 6 s, within the next second.
    engine.RunFor(5.9);
    EXPECT_EQ(engine.scenes().active().name(), "Splash");
    EXPECT_TRUE(RunUntilScene("Garage", 1.0));
}

TEST_F(Splash, TheGarageStartSeedsOnceAndHighlightsTheWheel) {
    engine.scenes().LoadNow(game::scenes::kGarageBuildIndex);
    engine.Tick();  // start-up runs before the first frame
    EXPECT_EQ(store().GetInt("FirstRun"), 1);
    EXPECT_EQ(store().GetInt("Controls"), 1);
    ASSERT_TRUE(game::MainMenu::Instance(engine));
    auto* wheel = game::MainMenu::Instance(engine)->ControlsButtons[1].get();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->transform().localScale(), engine::Vec3(5.0f));

    // Differs from the seeded 1, so seeding again on the second entry would overwrite it.
    store().SetInt("Sound", 0);
    engine.scenes().LoadNow(game::scenes::kGarageBuildIndex);
    engine.Tick();
    EXPECT_EQ(store().GetInt("Sound"), 0) << "returning to the garage does not seed again";
}

TEST_F(Splash, SetControlsIgnoresValuesOutsideTheThreeSchemes) {
    engine.scenes().LoadNow(game::scenes::kGarageBuildIndex);
    engine.Tick();
    auto& menu = *game::MainMenu::Instance(engine);
    // Just past the last scheme, below the first and far outside: each must leave both the stored
    // 1 and the enlarged button as seeding set them.
    for (int bad : {3, -1, 7}) {
        menu.SetControls(bad);
        EXPECT_EQ(store().GetInt("Controls"), 1) << bad;
        EXPECT_EQ(menu.ControlsButtons[1]->transform().localScale(), engine::Vec3(5.0f));
    }
    menu.SetControls(2);
    EXPECT_EQ(store().GetInt("Controls"), 2);
    // A valid choice moves the highlight: the old button shrinks from 5 to 4 as the new one grows
    // to 5.
    EXPECT_EQ(menu.ControlsButtons[1]->transform().localScale(), engine::Vec3(4.0f));
    EXPECT_EQ(menu.ControlsButtons[2]->transform().localScale(), engine::Vec3(5.0f));
}

// The splash shows the first car as the game draws it, and makes every vehicle's meshes
// while it shows, so the garage and the levels find them made.
TEST_F(Splash, ShowsTheFirstCarAndMakesEveryVehiclesMeshesMeanwhile) {
    engine.scenes().LoadNow(game::scenes::kSplashBuildIndex);
    engine::GameObject* car = engine.world().Find("SplashCar");
    ASSERT_NE(car, nullptr);
    std::vector<engine::MeshRenderer*> parts;
    car->GetComponentsInChildren(parts);
    EXPECT_GE(parts.size(), 12u) << "body, glass, doors, tyres, rims, lamps, plates";
    const auto* body =
        car->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(body && body->mesh);
    EXPECT_EQ(body->material->mainColor(), content::LoadAllVehicles().front().color);
    EXPECT_EQ(car->transform()
                  .Find("Wheel0")
                  ->gameObject()
                  .GetComponent<engine::MeshRenderer>()
                  ->mesh->name,
              "Wheel Chrome")
        << "the second rim";

    while (!engine.scenes().loading() && engine.time().time() < 4.0)
        engine.Tick();
    ASSERT_TRUE(engine.scenes().loading()) << "the splash starts the garage's load";
    // False means there was nothing left to make. It is asked as the load begins, before the
    // garage's own start-up could make the meshes and hide a gap.
    for (const content::VehicleData& v : content::LoadAllVehicles())
        EXPECT_FALSE(content::PrepareVehicleLook(engine, v)) << v.name << " was made already";
}
