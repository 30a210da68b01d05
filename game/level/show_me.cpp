/*
 * Runs a demonstration in which the autopilot drives the current level for the player, then gives
 * the level back with a new car. A stage moves from Off to Driving, then to Ending while a closing
 * message stands, and back to Off; stopping early or replacing the level goes straight to Off.
 * StartDemonstration is the single way in, from a plain click or as a reward through the ads
 * object. While driving, OnUpdate watches the pilot for giving up or being switched off, and
 * OnLateUpdate makes the on-screen controls mirror what the pilot does. TearDown is shared by
 * every way out.
 */
#include "game/level/show_me.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/joystick_control.h"
#include "engine/vehicle/pedal_control.h"
#include "engine/vehicle/steer_button_control.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/driving/player_driver.h"
#include "game/level/demo_pilot.h"
#include "game/level/game_manager.h"

namespace game {

namespace {

// Accepts an unset reference and touches the object only when its state would change, so callers
// need not check either.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o && o->activeSelf() != shown)
        o->SetActive(shown);
}

// A pressed control: its own colour lifted half way to white, fully opaque; a released
// one fades back (the road shows through while the autopilot keeps off it).
engine::Color Pressed(const engine::Color& c) {
    // A channel of 0.2 becomes 0.6 and one already at 1 stays there, so the tint never leaves the
    // valid range for colours within 0 to 1.
    return {c.r + 0.5f * (1.0f - c.r), c.g + 0.5f * (1.0f - c.g), c.b + 0.5f * (1.0f - c.b), 1.0f};
}
engine::Color Released(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a * 0.45f};
}

// Steering that counts as a press of a steer button.
constexpr float kSteerPressed = 0.2f;

}  // namespace

void ShowMe::OnCreate() {
    SceneControllers::Set(*this);
    // Registered at creation, so the ads object already has something to call when a reward is
    // due; OnClickShowMeVideo only asks and starts nothing itself.
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->SetRewardPayer(Admob_Ads::PendingReward::ShowMe, this, [this] { RewardShowMe(); });
}

void ShowMe::OnStart() {
    SetBanner(false, drivingText);
    Show(FailedButton, false);
    Show(PauseButton, available());
}

// The offer depends on a DemoPilot existing in the engine; without one the buttons stay hidden.
bool ShowMe::available() const {
    return engine().Find<DemoPilot>() != nullptr;
}

void ShowMe::OnClickShowMe() {
    StartDemonstration();
}

// Refused while a demonstration runs, so the player is not asked to earn one that is already on
// screen.
void ShowMe::OnClickShowMeVideo() {
    if (!available() || demonstrating())
        return;
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->AskForReward(Admob_Ads::PendingReward::ShowMe);
}

// The conditions are tested afresh by StartDemonstration, because the scene may have changed
// between the request and the reward.
void ShowMe::RewardShowMe() {
    if (!StartDemonstration())
        engine::Log::Info("show me: the reward found no level to demonstrate");
}

bool ShowMe::StartDemonstration() {
    DemoPilot* pilot = engine().Find<DemoPilot>();
    GameManager* gm = GameManager::Instance(engine());
    // Everything is checked before anything changes, so a false return leaves the level and the
    // controls as they were.
    if (!pilot || !gm || gm->Levels.empty() || gm->Vehicles.empty())
        return false;
    // A fresh car at the spawn, the panels gone, normal speed (this ends a demonstration
    // already under way, through LevelReplaced).
    gm->Restart();
    // Set only after the restart: Restart leads to LevelReplaced, which would tear the new
    // demonstration down at once if the stage already said Driving. The car is likewise read
    // afterwards, so that it is the new one.
    stage_ = Stage::Driving;
    demoCar_ = gm->SpawnedVehicle;
    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->SetAutopilotOnly(true);
    // The player's gear buttons stay locked until TearDown unlocks them.
    for (const engine::Ref<engine::Button>& b : GearButtons)
        if (b)
            b->SetInteractable(false);
    pilot->Start(gm->gameObject());
    SetBanner(true, drivingText);
    Show(StopButton, true);
    Show(FailedButton, false);
    Show(PauseButton, false);
    engine::Log::Info("show me: demonstration of level " + std::to_string(gm->currentLevel + 1));
    return true;
}

// Works while driving and also during the closing message, where it cuts the wait short.
void ShowMe::StopDemonstration() {
    if (stage_ == Stage::Off)
        return;
    FinishDemonstration();
}

// Counts failed runs on the current level and offers the demonstration once there are enough.
// Failures during a demonstration are not the player's and are left out.
void ShowMe::LevelFailed() {
    GameManager* gm = GameManager::Instance(engine());
    if (!gm || demonstrating())
        return;
    // Another level starts the count again, and the remembered car is cleared so that the next
    // failure is sure to count.
    if (gm->currentLevel != failuresLevel_) {
        failuresLevel_ = gm->currentLevel;
        failures_ = 0;
        failedCar_ = nullptr;
    }
    // Two obstacles touched in one run show the panel twice: one failure.
    if (gm->SpawnedVehicle && gm->SpawnedVehicle != failedCar_) {
        failedCar_ = gm->SpawnedVehicle;
        ++failures_;
    }
    // Evaluated on every call, so the button is also hidden again after a change of level resets
    // the count.
    Show(FailedButton, available() && failures_ >= failuresBeforeOffer);
}

// Counts only while driving, so the first outcome wins: touching something after parking cannot
// change the message.
void ShowMe::DemonstrationParked() {
    if (stage_ == Stage::Driving)
        BeginEnding(parkedText);
}

void ShowMe::DemonstrationTouched() {
    if (stage_ == Stage::Driving)
        BeginEnding(touchedText);
}

// Cleans up without restarting, because Restart is itself what leads here. The pending finish is
// cancelled, or it would later restart the level under the player.
void ShowMe::LevelReplaced() {
    if (stage_ == Stage::Off)
        return;
    CancelInvoke("FinishDemonstration");
    TearDown();
}

// Freezes the scene under a closing message and schedules the finish after `endSeconds`.
void ShowMe::BeginEnding(const std::string& message) {
    // Leaving Driving first keeps OnUpdate from taking the pilot's stop below for a switch-off
    // from elsewhere, which would skip the message.
    stage_ = Stage::Ending;
    HoldTheCar();
    if (DemoPilot* pilot = engine().Find<DemoPilot>())
        if (GameManager* gm = GameManager::Instance(engine()))
            pilot->Stop(gm->gameObject());
    SetBanner(true, message);
    Show(StopButton, false);
    Invoke("FinishDemonstration", endSeconds, [this] { FinishDemonstration(); });
}

// Acts on the car the demonstration started with, not on whatever car is current, and does nothing
// if that one is gone.
void ShowMe::HoldTheCar() {
    engine::GameObject* car = demoCar_.get();
    if (!car)
        return;
    if (auto* controller = car->GetComponent<engine::VehicleController>())
        controller->KillEngine();
    // A kinematic body ignores forces, so the car stays put even on a slope. Nothing here reverses
    // this; the restart brings another car.
    if (auto* body = car->GetComponent<engine::Rigidbody>())
        body->SetKinematic(true);
}

// Reached from the timer, the stop request or OnUpdate. Cancelling first matters when it comes
// early, since the timer would otherwise fire into the player's own run. TearDown has to precede
// Restart, so that LevelReplaced finds the stage Off and returns.
void ShowMe::FinishDemonstration() {
    CancelInvoke("FinishDemonstration");
    TearDown();
    // The level again, for the player, with a fresh car.
    if (GameManager* gm = GameManager::Instance(engine()))
        gm->Restart();
    engine::Log::Info("show me: demonstration over; the level restarts for the player");
}

// Runs from Driving as well as Ending, so it stops the pilot itself even though BeginEnding may
// already have done so.
void ShowMe::TearDown() {
    stage_ = Stage::Off;
    if (DemoPilot* pilot = engine().Find<DemoPilot>())
        if (GameManager* gm = GameManager::Instance(engine()))
            pilot->Stop(gm->gameObject());
    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->SetAutopilotOnly(false);
    for (const engine::Ref<engine::Button>& b : GearButtons)
        if (b)
            b->SetInteractable(true);
    RestoreShownControls();
    SetBanner(false, drivingText);
    Show(PauseButton, available());
    demoCar_ = nullptr;
}

void ShowMe::SetBanner(bool shown, const std::string& text) {
    if (BannerText)
        BannerText->text = text;
    Show(Banner, shown);
}

void ShowMe::OnUpdate() {
    if (stage_ != Stage::Driving)
        return;
    const DemoPilot* pilot = engine().Find<DemoPilot>();
    GameManager* gm = GameManager::Instance(engine());
    if (!pilot || !gm)
        return;
    switch (pilot->state(gm->gameObject())) {
        case DemoPilot::State::GaveUp:
            BeginEnding(gaveUpText);
            break;
        case DemoPilot::State::Off:
            // Switched off from elsewhere (the console's `autopilot off`): over.
            FinishDemonstration();
            break;
        case DemoPilot::State::Driving:
        // Nothing to do here once the pilot is done; the ending for a parked car comes through
        // DemonstrationParked.
        case DemoPilot::State::Done:
            break;
    }
}

void ShowMe::OnLateUpdate() {
    if (stage_ == Stage::Driving)
        ShowPressedControls();
}

// Reads the inputs the car last received and paints them onto the controls of the player's chosen
// scheme, so the player sees which ones the pilot is using. It needs both the driver and an active
// car, and otherwise leaves the controls as they are.
void ShowMe::ShowPressedControls() {
    const PlayerDriver* driver = PlayerDriver::Of(engine());
    const engine::VehicleController* car = engine::VehicleController::ActivePlayer(engine());
    if (!driver || !car)
        return;
    const engine::DriverInputs& in = car->lastInputs();
    auto tint = [this](engine::GameObject& o, bool pressed) {
        auto* image = o.GetComponent<engine::Image>();
        if (!image)
            return;
        auto known = std::find_if(tinted_.begin(), tinted_.end(),
                                  [image](const auto& t) { return t.first.get() == image; });
        if (known == tinted_.end()) {
            // The colour is saved before the first tint, and later tints start from that saved
            // value. Starting from the current colour would compound: an alpha of 1 would fall to
            // 0.45, then to about 0.2 a frame later.
            tinted_.emplace_back(image, image->color);
            known = std::prev(tinted_.end());
        }
        image->color = pressed ? Pressed(known->second) : Released(known->second);
    };
    for (const engine::Ref<engine::OnScreenControl>& ref :
         driver->schemeControls[std::size_t(driver->scheme())]) {
        engine::OnScreenControl* control = ref.get();
        if (!control)
            continue;
        if (const auto* pedal = dynamic_cast<const engine::PedalControl*>(control)) {
            // Gas and brake count as pressed at any amount above zero; a pedal that is neither
            // shows the handbrake.
            const bool pressed = pedal->pedal == engine::PedalControl::Pedal::Gas ? in.throttle > 0
                                 : pedal->pedal == engine::PedalControl::Pedal::Brake
                                     ? in.brake > 0
                                     : in.handbrake;
            tint(control->gameObject(), pressed);
        } else if (const auto* steer = dynamic_cast<const engine::SteerButtonControl*>(control)) {
            const bool left = steer->side == engine::SteerButtonControl::Side::Left;
            // The threshold keeps small corrections from flickering the buttons: steering of -0.1
            // lights neither, -0.5 lights the left one.
            tint(control->gameObject(),
                 left ? car->steerInput() < -kSteerPressed : car->steerInput() > kSteerPressed);
        } else if (const auto* stick = dynamic_cast<const engine::JoystickControl*>(control)) {
            if (engine::UiRect* knob = stick->knob.get()) {
                const auto* rect = control->gameObject().GetComponent<engine::UiRect>();
                // Uses the stick's own radius if it has one, otherwise half the shorter side of
                // its rectangle, and 100 when there is no rectangle. A 200 by 160 stick moves its
                // knob up to 80, so full throttle puts it at y = -80.
                const float travel =
                    stick->radius > 0.0f
                        ? stick->radius
                        : (rect ? 0.5f * std::min(rect->sizeDelta.x, rect->sizeDelta.y) : 100.0f);
                // Right steers; up (negative y on screen) is the gas, down the brake.
                knob->anchoredPosition = {std::clamp(car->steerInput(), -1.0f, 1.0f) * travel,
                                          (in.brake - in.throttle) * travel};
                movedKnob_ = &knob->gameObject();
            }
        }
    }
}

// Puts back the saved colours, passing over images that no longer exist, and recentres the knob.
// Clearing the list makes the next demonstration save the colours anew.
void ShowMe::RestoreShownControls() {
    for (auto& [image, colour] : tinted_)
        if (image)
            image->color = colour;
    tinted_.clear();
    if (engine::GameObject* knob = movedKnob_.get())
        if (auto* rect = knob->GetComponent<engine::UiRect>())
            rect->anchoredPosition = {0.0f, 0.0f};
    movedKnob_ = nullptr;
}

}  // namespace game
