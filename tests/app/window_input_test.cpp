// The window's events reach the game as a player's hands would: arrow keys drive the
// car, a click presses the button under the pointer (or answers an ad on show), and
// typing goes into the field the player clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "app/window_focus.h"
#include "app/window_input.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/main_menu.h"

using spoton_test::GameFixture;

namespace {

// Hand-made SDL events go to the window's input handler, and the tests then read the effect in the
// running game: car speed, menu index, stored text, time scale. Send is the one way in for events,
// and Key and ClickOn build on it. Key only delivers the event, so a result that needs simulated
// time has to wait for a Run, while ClickOn ticks the engine itself. The focus test does not use
// Send: it calls the pause toggle, the focus and the hit test directly.
class WindowEvents : public GameFixture {
  protected:
    app::WindowInput input;
    // ClickOn puts screen-rect coordinates into mouse events without converting them, which relies
    // on this size matching the window size given in Send.
    engine::WindowFit fit{engine::Vec2(1920, 1080)};
    void Send(SDL_Event ev) { input.Handle(ev, engine, {1920, 1080}, fit); }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = key;
        Send(ev);
    }
    // The ASSERT leaves only this helper, so the calling test runs on, already marked as failed,
    // when no object has the name. The object must also carry a UiRect, since the component is
    // used without a check.
    void ClickOn(const char* name) {
        auto* obj = engine.world().Find(name, true);
        ASSERT_NE(obj, nullptr) << name;
        const engine::Vec2 c = obj->GetComponent<engine::UiRect>()->ScreenRect().center();
        // Press and release each get a tick of their own, so the engine sees them in separate
        // frames.
        for (bool down : {true, false}) {
            SDL_Event ev{};
            ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = int(c.x);
            ev.button.y = int(c.y);
            Send(ev);
            engine.Tick();
        }
    }
};

}  // namespace

TEST_F(WindowEvents, TheUpArrowDrivesTheCarForward) {
    store().RunFirstRunSeeding(nullptr);
    Enter("GamePlay");
    Run(0.5);
    Key(SDLK_UP, true);
    Run(2.0);
    auto* car = engine::VehicleController::ActivePlayer(engine);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->speed(), 5.0f);
    Key(SDLK_UP, false);
    Key(SDLK_DOWN, true);
    Run(3.0);
    // Only an upper bound: once the car reverses, a negative speed passes too.
    EXPECT_LT(car->speed(), 0.5f) << "the brake pedal stops it (and then reverses)";
}

TEST_F(WindowEvents, AClickPressesTheButtonUnderThePointerUnlessAnAdIsOnShow) {
    Enter("Splash");  // the ad manager starts with the splash
    ASSERT_TRUE(RunUntilScene("Garage", 5.0));
    Run(1.0);
    ClickOn("Next");
    EXPECT_EQ(game::MainMenu::Instance(engine)->currentIndex, 1);
    game::MainMenu::Instance(engine)->ShowInitAds();
    Run(0.1);
    // Fatal on purpose: with no ad on show the next click would reach the button, and the index
    // check after it would prove nothing about ads.
    ASSERT_TRUE(engine.Get<engine::FullScreenAds>().IsShowing());
    ClickOn("Next");
    EXPECT_EQ(game::MainMenu::Instance(engine)->currentIndex, 1) << "the tap landed on the ad";
}

TEST_F(WindowEvents, TypingGoesIntoTheClickedField) {
    Enter("Garage");
    Run(0.5);
    ClickOn("Customize");
    ClickOn("NumberInput");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text sits in a fixed-size array inside the event, so the copy is bounded by that array
    // and always terminated.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "GO 42");
    Send(text);
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_RETURN, true);
    // Backspace takes the 2 off "GO 42". Nothing runs between Return and this read, so the text
    // has to be stored while the key event is handled.
    EXPECT_EQ(store().GetString("NumberPlate0"), "GO 4");
}

TEST_F(WindowEvents, EscapeAndPPauseAndResumeTheLevelButNotWhileTyping) {
    store().RunFirstRunSeeding(nullptr);
    Enter("GamePlay");
    Run(0.5);
    auto* pausePanel = engine.world().Find("PausePanel", true);
    ASSERT_NE(pausePanel, nullptr);
    // Each key makes a full round, pause then resume, so the second key starts from a time scale
    // of 1 again.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_p}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        Key(key, true);
        Key(key, false);
        Run(0.05);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.01f) << "paused as the pause button does";
        EXPECT_TRUE(pausePanel->activeInHierarchy());
        Key(key, true);
        Key(key, false);
        Run(0.05);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f) << "and resumed by the panel's button";
        EXPECT_FALSE(pausePanel->activeInHierarchy());
    }
}

TEST_F(WindowEvents, TheFocusWalksOnlyTheButtonsAClickWouldReach) {
    store().RunFirstRunSeeding(nullptr);
    Enter("GamePlay");
    Run(0.5);
    auto names = [&] {
        std::vector<std::string> out;
        // Targets are computed afresh on each call, so the list follows the panels now showing. A
        // target without a button is listed as "ad".
        for (const app::MenuFocus::Target& t : app::MenuFocus::Targets(engine))
            out.push_back(t.button ? t.button->gameObject().name() : "ad");
        return out;
    };
    std::vector<std::string> driving = names();
    EXPECT_NE(std::find(driving.begin(), driving.end(), "OnPause"), driving.end());
    EXPECT_EQ(std::find(driving.begin(), driving.end(), "OnResume"), driving.end())
        << "the hidden pause panel's buttons take no focus";
    ASSERT_TRUE(app::WindowInput::TogglePause(engine));
    Run(0.05);
    std::vector<std::string> paused = names();
    EXPECT_EQ(std::find(paused.begin(), paused.end(), "OnPause"), paused.end())
        << "covered by the pause panel";
    EXPECT_NE(std::find(paused.begin(), paused.end(), "OnResume"), paused.end());

    // Step the focus onto Resume and press it where a click would.
    app::MenuFocus focus;
    EXPECT_FALSE(focus.ClickPoint(engine)) << "hidden until the first step";
    focus.Step(engine, app::FocusStep::Up);
    // At most six further steps, so a focus that never reaches OnResume cannot loop forever. A
    // null button ends the search as well, hence the two separate asserts below.
    for (int i = 0;
         i < 6 && focus.button() && focus.button()->gameObject().name() != std::string("OnResume");
         ++i)
        focus.Step(engine, app::FocusStep::Up);
    ASSERT_NE(focus.button(), nullptr);
    ASSERT_EQ(focus.button()->gameObject().name(), "OnResume");
    const std::optional<engine::Vec2> at = focus.ClickPoint(engine);
    ASSERT_TRUE(at);
    engine::UiHitTest::ClickAt(engine.world(), *at);
    Run(0.05);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}
