#pragma once
// The ghost of the player's best run of a level: a translucent car that drives the run
// again beside the player, every time the level starts.
//
// Recording: every physics step of the player's car, the player's driver reports what the
// car was given (StepTaken), and where the car stands then is kept every kPoseEvery steps,
// and every step while a stage of the level (a turntable, a lift) carries it or has just
// let it go; when the car reaches the finish (RunWon, from FinishPoint) a run faster than
// the level's ghost replaces it and is stored in the data folder (ghost_run.h:
// "ghosts/levelNN.ghost"). Only the player's own drives are recorded: not a demonstration
// ("Show me"), nor a run in which the autopilot drove the car for any step
// (PlayerDriver::AutopilotDrove). With no data folder (a store in memory) the best run
// lives as long as the scene.
//
// Replay: when the level's car is made (VehicleCreated, from GameManager), a second car of
// the recorded kind is made at the same spawn and driven step by step with the recorded
// inputs and gearbox (the physics is deterministic, so it drives the run again, in step
// with the player's); at each step whose pose the run kept it is put where the car stood
// (the stages move only the player's car, so only this carries the ghost round a
// turntable or up a lift the way the run went). It is no obstacle and no player: its body touches
// nothing and is found by no ray, trigger, sensor or hit test (Rigidbody::detectCollisions), its
// wheels stand only on the level (not on the player's car), it carries no tag, and it is never the
// active player vehicle, so the finish, the hit detection, the cameras and the sensors never see
// it; only its meshes are kept, drawn translucent in the transparent pass. After its last step it
// stands where the run ended.
//
// A stored file that is not a whole ghost of this version, of this level as its data is
// now, with a vehicle the game has, is ignored with a log line naming it.
//
// The switch (ToggleGhost, the pause panel) shows or hides the car; it is stored in
// "GhostShown" (absent: shown). A hidden ghost still drives, so showing it again shows it
// where it is.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/vehicle/driver_input_source.h"
#include "game/level/ghost_run.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class Text;
class VehicleController;
}  // namespace engine

namespace game {

class StageHit;

class Ghost : public engine::Component, public engine::DriverInputSource {
  public:
    static constexpr std::string_view kShownKey = "GhostShown";  // 1 shown (absent: shown)
    // Away from the stages, a pose is kept every this many steps (a second).
    static constexpr std::size_t kPoseEvery = 50;
    // After a stage lets the car go, poses are kept every step for this many steps more (the
    // car leaves a platform that, in the replay, may stand where it was).
    static constexpr std::size_t kStageTail = 50;

    // The driving scene's ghost, or null outside it.
    static Ghost* Of(const engine::Engine& e) { return SceneControllers::Get<Ghost>(e); }

    // --- fields
    engine::Ref<engine::Text> SwitchCaption;  // scene: "Ghost: on" / "Ghost: off"
    // The ghost's colour (its meshes' colours are taken most of the way to it) and how much
    // of it shows, 0..1. Defaults a pale blue and 0.4.
    engine::Color tint{0.65f, 0.80f, 1.0f, 1.0f};
    float opacity = 0.4f;

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    bool shown() const { return shown_; }
    void SetShown(bool shown);
    // The pause panel's switch.
    void ToggleGhost();

    // The level's best run, or null when none is kept.
    const GhostRun* best() const { return best_.get(); }
    // The ghost car of the level being played, or null (no run kept).
    engine::GameObject* car() const { return car_.get(); }
    // Steps of the run the ghost car has driven so far.
    std::size_t replayedSteps() const { return replayStep_; }
    bool replayDone() const { return replay_ && replayStep_ >= replay_->steps.size(); }
    // Steps recorded of the run being driven (0 once it cannot count: a demonstration).
    std::size_t recordedSteps() const { return recording_.steps.size(); }
    // Where level `level`'s ghost is stored; empty when the store has no folder.
    std::filesystem::path FileFor(int level) const;

    // --- called by the game
    // GameManager made the level's car (level start, restart, next level).
    void VehicleCreated();
    // The player's driver gave `vehicle` `inputs` (merged and clamped) for this step.
    void StepTaken(const engine::VehicleController& vehicle, const engine::DriverInputs& inputs);
    // The player's car reached the finish (not in a demonstration).
    void RunWon();

    // engine::DriverInputSource: the ghost car's inputs, step by step.
    engine::DriverInputs DriverInputsFor(const engine::VehicleController& vehicle) override;

  private:
    void LoadFor(int level);
    void Save(const GhostRun& run);
    void BuildCar();
    void DropCar();
    void ShowCar();
    void UpdateCaption();
    // A stage of the level carries the player's car (or is moving).
    bool OnStage() const;

    bool shown_ = true;
    int loadedLevel_ = -1;                                 // the level best_ was looked up for
    std::shared_ptr<const GhostRun> best_;                 // see best()
    std::shared_ptr<const GhostRun> replay_;               // what the ghost car drives
    GhostRun recording_;                                   // the run being driven
    bool recordingValid_ = false;                          // it may become the best
    engine::Ref<engine::VehicleController> recordingCar_;  // whose steps are recorded
    engine::Ref<engine::GameObject> car_;                  // the ghost car (its root's parent)
    engine::Ref<engine::VehicleController> ghostController_;
    std::vector<engine::Ref<engine::Component>> renderers_;  // the ghost car's meshes
    std::size_t replayStep_ = 0;                             // see replayedSteps()
    std::size_t replayPose_ = 0;  // the next of replay_->poses to put the ghost car at
    std::vector<engine::Ref<StageHit>> stages_;  // the level's stage zones
    std::size_t stageTail_ = 0;                  // steps of poses still to keep after a stage
    bool held_ = false;                          // the ghost car stands at the run's end
};

}  // namespace game
