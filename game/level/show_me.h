#pragma once
// "Show me": a demonstration drive of the level by the game's autopilot (DemoPilot), on
// the real physics, while the player watches. It is offered on the level-failed panel
// from the second failure of the same level (entering another level starts the count
// again) and on the pause panel for a rewarded video (the ad manager's ShowMe reward);
// the console's `hint` starts it directly.
//
// A demonstration restarts the level with a fresh car and drives it to the finish. The
// player's own controls drive nothing meanwhile: the on-screen controls show what the
// autopilot presses (the wheel turns with the car's steering, the pedals and the steer
// buttons light while pressed, the stick leans, the gear indicator follows the gearbox),
// a banner says it is a demonstration and its Stop button ends it. It pays nothing and
// changes no progress: reaching the finish runs no win sequence (no coins, no unlock, no
// "CurrentLevel", no win ads), and a touch shows no failed panel and counts as no failure.
// When it ends (parked, touched, no way found, or stopped) the level restarts for the
// player with a fresh car. Anything that rewards a win checks Demonstrating() first.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ShowMe : public engine::Component {
  public:
    // The driving scene's demonstration controller, or null outside it.
    static ShowMe* Of(const engine::Engine& e) { return SceneControllers::Get<ShowMe>(e); }
    // Whether the level being played is a demonstration (from its start until the level
    // has restarted for the player): no win of it may pay or count.
    static bool Demonstrating(const engine::Engine& e) {
        const ShowMe* show = Of(e);
        return show && show->demonstrating();
    }

    // --- fields ("scene" ones are set up by the scene)
    engine::Ref<engine::GameObject> FailedButton;  // scene: the failed panel's "Show me"
    engine::Ref<engine::GameObject> PauseButton;   // scene: the pause panel's "Show me" (video)
    engine::Ref<engine::GameObject> Banner;        // scene: shown during a demonstration
    engine::Ref<engine::Text> BannerText;          // scene: its message
    engine::Ref<engine::GameObject> StopButton;    // scene: in the banner, ends it
    std::vector<engine::Ref<engine::Button>> GearButtons;  // scene: not the player's meanwhile
    // Failures of the same level before the failed panel offers a demonstration. Default 2.
    int failuresBeforeOffer = 2;
    // Seconds the end of a demonstration is shown before the level restarts. Default 2.
    float endSeconds = 2.0f;
    // The banner's texts.
    std::string drivingText = "Demonstration";
    std::string parkedText = "Parked! Your turn";
    std::string touchedText = "Touched! Your turn";
    std::string gaveUpText = "No way found. Your turn";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    // Whether a demonstration can be driven at all (the program has an autopilot).
    bool available() const;
    bool demonstrating() const { return stage_ != Stage::Off; }
    // Failures of the current level counted so far.
    int failures() const { return failures_; }

    // --- buttons
    // The failed panel's button: starts the demonstration.
    void OnClickShowMe();
    // The pause panel's button: asks the ad manager for a rewarded video that pays ShowMe.
    void OnClickShowMeVideo();
    // The Stop button: ends the demonstration now.
    void StopDemonstration();
    // Paid by the ad manager once the video was watched.
    void RewardShowMe();

    // Restarts the level and starts the demonstration (also the console's `hint`).
    // False (nothing changes) when there is no autopilot or no level.
    bool StartDemonstration();

    // --- called by the level
    // The failed panel came up (HitDetection): counts the failure once per car and shows
    // the failed panel's button from the second one.
    void LevelFailed();
    // The demonstration's car entered the finish (FinishPoint): it is stopped there.
    void DemonstrationParked();
    // The demonstration's car touched an obstacle (HitDetection).
    void DemonstrationTouched();
    // The level and its car were replaced (restart, next level): a demonstration under
    // way ends without a restart of its own.
    void LevelReplaced();

  private:
    enum class Stage { Off, Driving, Ending };

    // Shows `message`, stops the car, and restarts the level after endSeconds.
    void BeginEnding(const std::string& message);
    void FinishDemonstration();
    // Back to the player: pilot off, the player's controls and the shown ones restored.
    void TearDown();
    void SetBanner(bool shown, const std::string& text);
    void ShowPressedControls();
    void RestoreShownControls();
    void HoldTheCar();

    Stage stage_ = Stage::Off;
    int failures_ = 0;                           // see failures()
    int failuresLevel_ = -1;                     // the level they were counted on
    engine::Ref<engine::GameObject> failedCar_;  // the car of the last failure counted
    engine::Ref<engine::GameObject> demoCar_;    // the car the demonstration drives
    // The on-screen controls' colours as the scene made them, while tinted.
    std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>> tinted_;
    engine::Ref<engine::GameObject> movedKnob_;  // the stick's knob, while moved
};

}  // namespace game
