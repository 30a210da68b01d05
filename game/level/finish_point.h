#pragma once
// The finish trigger of a level. The first "Player" collider that enters it runs the
// ten-second win sequence: the vehicle stops, the driver gets out, the camera glides to
// a side view, the doors swing open and shut, the win sounds play, and at the end the
// level pays its coins, unlocks the next level and shows the level-complete panel.
//
// Times from the entry, on the scaled clock: 1 s doors open, 4 s doors close, 5 s close
// sound, 6 s celebration, 10 s payment and panel, and a win jingle. The camera glides in
// its first 3 s from where the driving view was to a spot round the car chosen clear of
// every collider, from which the whole car is seen past the driver getting out. The calls and
// routines belong to this component and end with its level (restart, next, home).
//
// Stars: at the entry the finish measures the win (the level's time, the share of the car
// in the bay, its heading against the bay; game/level/star_rating.h) and rates it; the
// payment at 10 s keeps the stars and the time in the store ("Stars" and "BestTime" +
// level index) and shows them on the level-complete panel. The coins do not depend on them.
// A win the autopilot drove any of (PlayerDriver::AutopilotDrove) is shown and paid the
// same, but its stars and time are not the player's: they are not kept, and the panel
// says so.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/routine.h"
#include "game/camera/win_shot.h"
#include "game/level/star_rating.h"

namespace game {

class DriveAndDoor;

class FinishPoint : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;

    void StopVehicle();
    void GameWinAudio();
    void DoorCloseAudio();
    void WinCelebration();
    void OpenDoors();
    void CloseDoor();
    engine::Routine _OpenDoors();
    engine::Routine _CloseDoors();
    // The second leg of the win camera's glide, half way through it.
    engine::Routine _GlideWinCamera(engine::Ref<engine::GameObject> lens);

    bool armed() const { return isTrigger; }

    // The win as the finish saw it: measured and rated at the entry, counted once the
    // payment has run (a level left before then counts for nothing).
    struct Win {
        bool measured = false;     // the car has entered (measure and rating are set)
        bool paid = false;         // StopVehicle ran: coins paid, stars and time stored
        bool byAutopilot = false;  // the autopilot drove the car: stars and time not stored
        WinMeasure measure;
        StarRating rating;
    };
    const Win& win() const { return win_; }
    // Where the win camera glides to (valid once the sequence has started).
    const WinShot& winShot() const { return winShot_; }

  private:
    // Cuts the exit figure's walk short where it would run into something.
    void KeepTheWalkClear(engine::GameObject& vehicle, DriveAndDoor& doors);
    // Shows the car's camera where the driving view was and sends it gliding to a spot
    // clear of everything that sees the whole car (game/camera/win_shot.h).
    void AimWinCamera(engine::GameObject& vehicle, DriveAndDoor& doors,
                      engine::GameObject* drivingCamera);
    // Measures and rates the car's arrival (before anything stops it).
    void MeasureWin(const engine::GameObject* level, const engine::GameObject* vehicle);

    bool isTrigger = true;  // armed until the first valid entry
    WinShot winShot_;
    Win win_;
};

}  // namespace game
