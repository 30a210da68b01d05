// The garage: showroom browsing and buying, settings, coin counts, the level grid.
#include "../game_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/garage/level_button.h"
#include "game/garage/main_menu.h"

using game::MainMenu;
using spoton_test::GameFixture;

namespace {

// Drives the garage's MainMenu through its own calls and button clicks, then checks the store, the
// widgets and the device for the outcome. Open loads the scene and runs its first frame, so values
// that start-up must see are stored before it, while coins for a purchase can be set after it.
// Test and menu meet in the progress store, because store() wraps the engine's one Prefs on each
// call. Time moves only when a test runs frames, which lets counting labels be checked step by
// step.
class Garage : public GameFixture {
  protected:
    void Open() {
        Enter("Garage");
        ASSERT_TRUE(MainMenu::Instance(engine));
    }
    MainMenu& menu() { return *MainMenu::Instance(engine); }
    engine::Button& Buy() { return *menu().BuyButton->GetComponent<engine::Button>(); }
    // An empty reference counts as not shown, and is never dereferenced. This reads the object's
    // own flag, not whether its parents are active.
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Counts on `label` with frames of `frameSeconds`, collecting what it shows.
    std::vector<std::string> Frames(const engine::Ref<engine::Text>& label, double frameSeconds,
                                    int n) {
        // The text before the first frame comes first, so n frames give n + 1 entries.
        std::vector<std::string> shown{label->text};
        for (int i = 0; i < n; ++i) {
            engine.TickSeconds(frameSeconds);
            shown.push_back(label->text);
        }
        return shown;
    }
};

}  // namespace

TEST_F(Garage, FirstStartShowsTheFirstVehicleOwnedAndPlayable) {
    Open();
    EXPECT_EQ(menu().currentIndex, 0);
    EXPECT_TRUE(menu().Play->interactable());
    EXPECT_FALSE(Shown(menu().BuyButton));
    EXPECT_EQ(menu().TotalCoins->text, "0");
    // Button 1 is green because a fresh store ends up with control scheme 1, the value the
    // settings test also starts from.
    EXPECT_EQ(menu().ControlsButtons[1]->GetComponent<engine::Image>()->color,
              engine::Color::Green());
    EXPECT_TRUE(menu().Music->isPlaying());
    EXPECT_TRUE(Shown(menu().MusicButton[0]));
    EXPECT_FALSE(Shown(menu().MusicButton[1]));
}

TEST_F(Garage, BrowsingWrapsAndOnlyOwnedVehiclesAreSelected) {
    Open();
    const int n = int(menu().Vehicles.size());
    // Starting at index 0, one step back must land on n - 1 and not on -1.
    menu().Prev();
    EXPECT_EQ(menu().currentIndex, n - 1) << "previous from the first shows the last";
    menu().Next();
    EXPECT_EQ(menu().currentIndex, 0) << "next from the last shows the first";
    menu().Next();
    EXPECT_FALSE(menu().Play->interactable());
    EXPECT_TRUE(Shown(menu().BuyButton));
    EXPECT_EQ(menu().PriceText->text, "Price " + std::to_string(menu().Price[1]));
    EXPECT_EQ(store().GetInt("SelectedCar"), 0) << "a locked vehicle is not selected";
    // 3 * n steps are whole laps for any number of vehicles, so the index must come back to 1
    // without the test knowing n.
    for (int i = 0; i < 3 * n; ++i)
        menu().Next();  // back on vehicle 1 after whole laps
    EXPECT_EQ(menu().currentIndex, 1);
    // If each browse left its listener on the button, the count would grow with the laps and one
    // press would run several handlers.
    EXPECT_EQ(Buy().RuntimeListenerCount(), 1u) << "exactly one listener after many browses";
}

TEST_F(Garage, BuyingNeedsTheFullPrice) {
    Open();
    menu().Next();
    const int price = menu().Price[1];
    // One coin short is the nearest failing case: the balance, the ownership key and the button
    // must all stay as they were.
    store().SetInt("CC", price - 1);
    Buy().Click();
    EXPECT_EQ(store().GetInt("CC"), price - 1);
    EXPECT_EQ(store().GetInt("Vehicles1"), 0);
    EXPECT_TRUE(Shown(menu().BuyButton));

    // Exactly the price is enough, and leaves a balance of 0. The purchase also selects the
    // vehicle, which browsing to it while locked did not.
    store().SetInt("CC", price);
    Buy().Click();
    EXPECT_EQ(store().GetInt("CC"), 0);
    EXPECT_EQ(store().GetInt("Vehicles1"), 1);
    EXPECT_EQ(store().GetInt("SelectedCar"), 1);
    EXPECT_FALSE(Shown(menu().BuyButton));
    EXPECT_TRUE(menu().Play->interactable());
    EXPECT_EQ(menu().TotalCoins->color, engine::Color::Red()) << "counting down";
    // The stored balance was 0 right after the click; these frames only let the label finish its
    // countdown and turn white again.
    Run(2.1);
    EXPECT_EQ(menu().TotalCoins->text, "0");
    EXPECT_EQ(menu().TotalCoins->color, engine::Color::White());
}

TEST_F(Garage, LevelProgressUnlocksVehiclesAtStartUp) {
    store().RunFirstRunSeeding(nullptr);
    // Written before Open, since the unlocking happens at start-up. The 2 stored for level index
    // 12 is nonzero but must leave vehicle 2 locked.
    store().SetInt("Levels6", 1);   // the sedan opens with level index 6
    store().SetInt("Levels12", 2);  // only exactly 1 counts
    Open();
    EXPECT_EQ(store().GetInt("Vehicles1"), 1);
    EXPECT_EQ(store().GetInt("Vehicles2"), 0);
}

TEST_F(Garage, HazardLightsComeOnTwoSecondsAfterTheLastBrowse) {
    Open();
    menu().Next();
    Run(1.0);
    menu().Next();  // the first vehicle is gone before its routine wakes
    Run(1.05);
    auto* shown = menu().VehicleSpawned->GetComponent<engine::VehicleController>();
    EXPECT_EQ(shown->indicatorMode(), engine::IndicatorMode::All);
    EXPECT_TRUE(shown->lowBeamHeadLights());
}

TEST_F(Garage, SettingsIgnoreValuesOutsideTheirRange) {
    Open();
    // 3 and -1 must leave the stored scheme at 1, neither saved nor clamped to a neighbouring
    // value.
    for (int bad : {3, -1}) {
        menu().SetControls(bad);
        EXPECT_EQ(store().GetInt("Controls"), 1);
    }
    // The 5 is stored as 1, so readers of the key see a plain on or off.
    menu().MusicSystem(5);
    EXPECT_EQ(store().GetInt("Music"), 1) << "any nonzero status is on";
    menu().MusicSystem(0);
    EXPECT_FALSE(menu().Music->isPlaying());
    EXPECT_TRUE(Shown(menu().MusicButton[1]));
    menu().SoundSystem(0);
    EXPECT_EQ(store().GetInt("Sound"), 0);
    menu().PlaySoundOnClick(0);
    EXPECT_FALSE(menu().AudioSource->isPlaying()) << "no click sound with the sound off";
}

TEST_F(Garage, CountsStepFrameByFrame) {
    Open();
    auto label = menu().TotalCoins;
    // From 1000 to 500 in 2 seconds is 250 per second, or 125 per half-second frame. The fourth
    // frame reaches 500 and the fifth must hold there without overshooting.
    menu().StartCount(1000, 500, label, 2.0f);
    EXPECT_EQ(Frames(label, 0.5, 5),
              (std::vector<std::string>{"1000", "875", "750", "625", "500", "500"}));
    EXPECT_EQ(label->color, engine::Color::White());

    store().SetInt("CC", 1000);
    // The balance and the label part ways here: the store has 1200 before any frame runs, while
    // the label still starts from 1000, green for a gain.
    menu().RewardCoins(200);
    EXPECT_EQ(store().GetInt("CC"), 1200) << "stored at once, while the label counts";
    EXPECT_EQ(label->text, "1000");
    EXPECT_EQ(label->color, engine::Color::Green());
    Run(3.1);
    EXPECT_EQ(label->text, "1200");
}

TEST_F(Garage, TheGridShowsOpenCurrentAndLockedLevels) {
    store().RunFirstRunSeeding(nullptr);
    // Levels 0 to 4 are stored as 1 and level 4 is also the current one. Its row below expects
    // only the current look, so being current wins over being unlocked, and 5 is the first locked
    // level.
    for (int i = 0; i < 5; ++i)
        store().SetInt("Levels" + std::to_string(i), 1);
    store().SetInt("CurrentLevel", 4);
    Open();
    // The padlock check below uses activeInHierarchy, which is false for anything under an
    // inactive parent.
    engine.world().Find("LevelSelect", true)->SetActive(true);  // as the Play button does
    menu().OnPlay();
    menu().OnPlay();  // built once
    EXPECT_EQ(engine.world().FindAll("LevelButton0").size(), 1u);
    struct Row {
        int index;
        bool unlocked, current, locked, usable;
        engine::Color number;
    } rows[] = {
        {0, true, false, false, true, engine::Color::White()},
        {3, true, false, false, true, engine::Color::White()},
        {4, false, true, false, true, engine::Color::Black()},
        {5, false, false, true, false, engine::Color::Black()},
        {19, false, false, true, false, engine::Color::Black()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        auto* obj = engine.world().Find("LevelButton" + std::to_string(r.index), true);
        ASSERT_NE(obj, nullptr);
        auto* info = obj->GetComponent<game::LevelButton>();
        EXPECT_EQ(info->LevelNumber->text, std::to_string(r.index + 1));
        EXPECT_EQ(info->unlockedImage->activeSelf(), r.unlocked);
        EXPECT_EQ(info->Current->activeSelf(), r.current);
        EXPECT_EQ(info->lockedImage->activeSelf(), r.locked);
        EXPECT_EQ(info->LevelNumber->color, r.number);
        // A locked button must refuse clicks and still keep a white tint, so both are checked on
        // every row.
        EXPECT_EQ(obj->GetComponent<engine::Button>()->CanClick(), r.usable);
        EXPECT_EQ(obj->GetComponent<engine::Button>()->TintColor(), engine::Color::White())
            << "the locked look is not faded by the disabled tint";
        const engine::Transform* padlock = obj->transform().Find("LockedImage/Padlock");
        ASSERT_NE(padlock, nullptr);
        EXPECT_EQ(padlock->gameObject().activeInHierarchy(), r.locked);
    }
    engine.world().Find("LevelButton6", true)->GetComponent<engine::Button>()->Click();
    // Only a change to 6 would be wrong, so the check does not depend on which level the store
    // held before.
    EXPECT_NE(store().GetInt("SelectedLevel"), 6) << "a locked level ignores presses";
    engine.world().Find("LevelButton4", true)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(store().GetInt("SelectedLevel"), 4);
    EXPECT_TRUE(RunUntilScene("GamePlay", 2.0));
}

TEST_F(Garage, SmallCommandsUseTheDevice) {
    Open();
    menu().RateUs();
    menu().ExitApp();
    // The device sits on a recording platform, so the opened page and the quit request can be read
    // back here after ExitApp.
    auto& device = engine.Get<engine::Device>();
    ASSERT_EQ(device.openedUrls().size(), 1u);
    EXPECT_EQ(device.openedUrls()[0], "market://details?id=com.spoton.game");
    EXPECT_TRUE(device.quitRequested());
}
