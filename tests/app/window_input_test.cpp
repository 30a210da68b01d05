// The window's events reach the game as a player's hands would: arrow keys drive the
// car, a click presses the button under the pointer (or answers an ad on show), and
// typing goes into the field the player clicked.
#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "app/window_input.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/main_menu.h"

using spoton_test::GameFixture;

namespace {

class WindowEvents : public GameFixture {
  protected:
    app::WindowInput input;
    engine::WindowFit fit{engine::Vec2(1920, 1080)};
    void Send(SDL_Event ev) { input.Handle(ev, engine, {1920, 1080}, fit); }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = key;
        Send(ev);
    }
    void ClickOn(const char* name) {
        auto* obj = engine.world().Find(name, true);
        ASSERT_NE(obj, nullptr) << name;
        const engine::Vec2 c = obj->GetComponent<engine::UiRect>()->ScreenRect().center();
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
    auto* car = engine::VehicleController::ActivePlayer();
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->speed(), 5.0f);
    Key(SDLK_UP, false);
    Key(SDLK_DOWN, true);
    Run(3.0);
    EXPECT_LT(car->speed(), 0.5f) << "the brake pedal stops it (and then reverses)";
}

TEST_F(WindowEvents, AClickPressesTheButtonUnderThePointerUnlessAnAdIsOnShow) {
    Enter("Splash");  // the ad manager starts with the splash
    ASSERT_TRUE(RunUntilScene("Garage", 5.0));
    Run(1.0);
    ClickOn("Next");
    EXPECT_EQ(game::MainMenu::Instance->currentIndex, 1);
    game::MainMenu::Instance->ShowInitAds();
    Run(0.1);
    ASSERT_TRUE(engine.Get<engine::FullScreenAds>().IsShowing());
    ClickOn("Next");
    EXPECT_EQ(game::MainMenu::Instance->currentIndex, 1) << "the tap landed on the ad";
}

TEST_F(WindowEvents, TypingGoesIntoTheClickedField) {
    Enter("Garage");
    Run(0.5);
    ClickOn("Customize");
    ClickOn("NumberInput");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "GO 42");
    Send(text);
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_RETURN, true);
    EXPECT_EQ(store().GetString("NumberPlate0"), "GO 4");
}
