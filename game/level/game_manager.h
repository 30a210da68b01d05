#pragma once
// The driving scene's controller. At level start it reads the stored vehicle, level and
// control scheme, creates the level and the vehicle from their templates, starts the
// engine, shows the level number and starts the music. It holds every reference the win
// sequence (FinishPoint), the collision failure (HitDetection, StageHit), the level
// commands and the rewards work with; they reach it through Instance.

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
class Text;
}  // namespace engine

namespace game {

class GameManager : public engine::Component {
  public:
    // The driving scene's controller: set when created, never cleared (reads null once
    // the driving scene has ended).
    static GameManager* Instance(const engine::Engine& e) {
        return SceneControllers::Get<GameManager>(e);
    }

    // --- fields, in declaration order; "scene" ones are set up by the scene
    engine::Ref<engine::GameObject> VehicleSpawnPoint;     // scene: parent of the vehicle
    std::vector<engine::TemplateRef> Vehicles;             // scene: by vehicle index
    engine::Ref<engine::GameObject> SpawnedVehicle;        // the vehicle created for the level
    std::array<engine::Ref<engine::GameObject>, 2> Gears;  // scene: [0] forward, [1] reverse
    engine::Ref<engine::GameObject> NeutralGear;           // scene: the gear indicator's "N"
    engine::Ref<engine::GameObject> LevelCompleted;        // scene: level-complete panel
    engine::Ref<engine::GameObject> LevelFailed;           // scene: level-failed panel
    engine::Ref<engine::GameObject> PausePanel;            // scene: pause panel
    std::vector<engine::TemplateRef> Levels;               // scene: by level index
    engine::Ref<engine::GameObject> SpawnedLevel;          // the level created
    int gearDirection = 0;                // last gear command: 0 forward, 1 neutral, 2 reverse
    engine::Ref<engine::Text> LevelText;  // scene: "Level N" in the level
    int currentLevel = 0;                 // index of the level being played
    int currentVehicle = 0;               // index of the vehicle being driven
    engine::Ref<engine::GameObject> DrivingCamera;      // scene: the chase camera
    engine::Ref<engine::GameObject> ControllerPanel;    // scene: the on-screen controls
    engine::Ref<engine::Text> LevelNoInComplete;        // scene: complete panel, "Level N"
    engine::Ref<engine::Text> LevelInFail;              // scene: failed panel, "Level N"
    engine::Ref<engine::Text> LevelNoInFail;            // scene: failed panel, "Lev N"
    engine::Ref<engine::Text> LevelNoNextInFail;        // scene: failed panel, "Lev N+1"
    engine::Ref<engine::Text> TotalCoinInComplete;      // scene: the level's coins
    engine::Ref<engine::Text> DoubleCoinInComplete;     // scene: twice the level's coins
    engine::ClipRef DoorOpen;                           // scene
    engine::ClipRef DoorClose;                          // scene
    std::vector<engine::ClipRef> GameWin;               // scene: one is picked at random
    engine::ClipRef WinCelebartion;                     // scene
    engine::ClipRef LoseAudio;                          // scene
    engine::ClipRef CoinCountShort;                     // scene
    engine::Ref<engine::AudioSource> AudioSource;       // scene: every sound effect
    int coinsAmount = 0;                                // the level's coins, drawn at the win
    engine::Ref<engine::AudioSource> TrackSource;       // scene: the music
    std::vector<engine::ClipRef> Tracks;                // scene: the playlist (>= 1 clip)
    engine::Ref<engine::GameObject> DoubleCoinsButton;  // scene: the complete panel's offer
    // scene: the level index where the player's own levels (made in the editor) begin in
    // Levels; -1: none. A win on one's own level pays no coins and unlocks nothing.
    int ownLevelsFrom = -1;

    void OnCreate() override;
    // Level start (once, before the first frame).
    void OnStart() override;
    // Keeps the gear indicator on the gear the car is really in (see ShowGear).
    void OnLateUpdate() override;

    // Replaces the level and the vehicle with the level stored in "SelectedLevel" and
    // advances currentLevel by one (called by OnNext, which stores the new level first).
    void LoadLevel();
    // The gear command of the gear buttons: 0 forward, 1 neutral, 2 reverse.
    void ChangeGear(int value);

    // --- level commands (bound to buttons)
    void OnPause();
    void OnResume();
    void OnHome();
    void Restart();
    void OnNext();
    // --- music
    void PlayCurrentTrack();
    // Stop, pause and resume have no caller in the game: kept for binding to controls.
    void StopCurrentTrack();
    void PauseCurrentTrack();
    void ResumeCurrentTrack();
    void PlayNextTrack();
    void PlayPrevTrack();

    // --- reward buttons: set the pending flag and ask the ad manager for a video
    void OnClickDoubleCoins();
    void OnClickLevelSkip();
    // --- rewards (called by the ad manager once a video earned them)
    // Opens the double-coins offer for the win just paid (FinishPoint, with coinsAmount
    // drawn): the offer's button is shown, and one payment is due at most.
    void OfferDoubleCoins();
    // Pays twice the level's coins once per win; the offer then closes (its button hides).
    void RewardDoubleCoins();
    void RewardSkipLevel();
    void StartCountAdd(int start, int Target, engine::Ref<engine::Text> txt, float duration);
    // The count-up routine: green while counting, white at the end.
    engine::Routine CountToAdd(int start, int target, engine::Ref<engine::Text> txt,
                               float duration);

    // Plays a sound effect on AudioSource when "Sound" equals 1 (cuts off the one before).
    void PlayEffect(const engine::ClipRef& clip);
    int score() const { return score_; }
    // The level being played is one the player made (see ownLevelsFrom).
    bool PlayingOwnLevel() const { return ownLevelsFrom >= 0 && currentLevel >= ownLevelsFrom; }
    // What the panels and the hint call the level being played: "Level N" for the game's
    // own, and for a level the player made its title, as the grid's "My levels" page
    // names it ("My level N" if it has none).
    std::string LevelName() const;
    // The same, short, for the failed panel's skip line ("Lev N"; "My level N"), and
    // where the skip leads from there ("Lev N+1"; the next own level, or "Garage" after
    // the last).
    std::string SkipFromName() const;
    std::string SkipToName() const;
    int currentTrack() const { return currentTrack_; }

  private:
    // Creates level `index` (no parent) into SpawnedLevel; an index outside Levels uses
    // level 0 and logs a line.
    void CreateLevel(int index);
    // Creates vehicle currentVehicle under VehicleSpawnPoint and starts its engine.
    void CreateVehicle();
    void ShowGearForward();
    // Shows exactly one of the indicators: "N" in neutral, "R" in reverse, else "D".
    void ShowGear();
    void SetLevelLabel();
    // The level's music plays only while the player has music on ("Music" not 0).
    bool MusicOn() const;
    void PlayMusic();

    int score_ = 0;                    // the value the count-up showed last
    int currentTrack_ = 0;             // playlist position
    bool doubleCoinsOffered_ = false;  // a win's double coins are on offer and not yet paid
};

}  // namespace game
