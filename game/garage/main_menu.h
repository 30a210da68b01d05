#pragma once
// The garage's controller: the vehicle showroom (browse with wrap-around, buy locked
// vehicles with coins, hazard lights two seconds after a vehicle is placed), the level
// grid, the settings (music, sound, control scheme), the coin label and its counts, the
// coin rewards and the small commands (rate, link, quit).
//
// Start-up (once, before the first frame): first-run seeding, unlocks by level progress,
// the selected vehicle placed, its lights routine, the stored music, sound and control
// settings applied, the coin label filled.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/object_template.h"
#include "engine/core/routine.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class MainMenu : public engine::Component {
  public:
    // The live garage controller; set on creation, never cleared (reads null once the
    // garage scene has ended).
    static MainMenu* Instance(const engine::Engine& e) {
        return SceneControllers::Get<MainMenu>(e);
    }

    // --- fields in declaration order; "scene" ones are set up by the scene
    std::vector<engine::TemplateRef> Vehicles;          // scene: by vehicle index
    engine::Ref<engine::GameObject> VehicleSpawnPoint;  // scene: parent of the shown vehicle
    std::vector<int> UnlockAt;  // scene: per vehicle, the level index that unlocks it
    std::vector<int> Price;     // scene: per vehicle, coins
    engine::Ref<engine::GameObject> UnlockCarInfo;               // scene: lock information panel
    engine::Ref<engine::Button> Play;                            // scene: interactable when owned
    std::array<engine::Ref<engine::GameObject>, 2> MusicButton;  // scene: [0] on, [1] off
    std::array<engine::Ref<engine::GameObject>, 2> SoundButton;  // scene: [0] on, [1] off
    engine::Ref<engine::AudioSource> Music;                      // scene: the garage music
    int currentIndex = 0;                                        // vehicle index shown now
    engine::Ref<engine::GameObject> VehicleSpawned;              // the vehicle object shown now
    engine::Ref<engine::Text> PriceText;                         // scene: "Price N"
    engine::Ref<engine::GameObject> BuyButton;                   // scene: carries a Button
    engine::Ref<engine::Text> TotalCoins;                        // scene: the coin label
    engine::ClipRef CoinCountLong;                               // scene: coin reward sound
    engine::ClipRef Purchase;                                    // scene: purchase sound
    engine::Ref<engine::AudioSource> AudioSource;                // scene: the effects source
    engine::TemplateRef LevelButtonTemplate;                     // scene: one level button
    std::vector<engine::Ref<engine::GameObject>> Content;        // scene: one container per level
    bool isAlreadySpawned = false;                               // the level grid has been built
    // One widget per control scheme 0, 1, 2, each carrying an engine::Image.
    std::array<engine::Ref<engine::GameObject>, 3> ControlsButtons;
    std::vector<engine::ClipRef> audioClips;  // scene: click sounds by index

    void OnCreate() override;
    void OnStart() override;

    // --- showroom
    void Next();
    void Prev();
    void BuyVehicle(int Index, int Price);
    // Puts the showroom's widgets back on the vehicle on show (the shop shares its buy
    // button and price label): owned, Play and no buy button; locked, the vehicle's price
    // and a buy button for it.
    void ShowVehicleOffer();
    engine::Routine Indicator();
    void CheckVehicleLocks();

    // --- level grid
    void OnPlay();
    // Builds the level buttons once per garage visit: number, lock or open look, the
    // current level's marker, and the level's best stars ("Stars" + index).
    void SpawnLevelButton();
    void OnLevelButtonClick(int index);

    // --- settings, coins and sounds
    void SetControls(int Index);
    void MusicSystem(int Status);
    void SoundSystem(int Status);
    void UpdateCoins();
    void StartCount(int start, int Target, engine::Ref<engine::Text> txt, float duration);
    void StartCountAdd(int start, int Target, engine::Ref<engine::Text> txt, float duration);
    engine::Routine CountTo(int start, int target, engine::Ref<engine::Text> txt, float duration);
    engine::Routine CountToAdd(int start, int target, engine::Ref<engine::Text> txt,
                               float duration);
    void RewardCoins(int amount);
    // Free-coin offers: set the pending flag and ask the ad manager for a video.
    void OnClickRewardCoinInMenu();
    void OnClickRewardCoinInStore();
    // Shows an interstitial when one is ready. No caller in the game: kept for binding to
    // a control (the tests use it to put an ad over the garage).
    void ShowInitAds();
    void PlaySoundOnClick(int index);
    void RateUs();
    void OpenLink(const std::string& link);
    void ExitApp();

    int score() const { return score_; }

  private:
    // Destroys the shown vehicle and places Vehicles[currentIndex].
    void PlaceVehicle();
    // Browsing steps 2-5 after currentIndex changed.
    void ShowCurrent();
    void PlayEffect(const engine::ClipRef& clip);

    int score_ = 0;  // the value a running coin count shows
};

}  // namespace game
