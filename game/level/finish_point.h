#pragma once
// The finish trigger of a level. The first "Player" collider that enters it runs the
// ten-second win sequence: the vehicle stops, the driver gets out, the camera glides to
// a side view, the doors swing open and shut, the win sounds play, and at the end the
// level pays its coins, unlocks the next level and shows the level-complete panel.
//
// Times from the entry, on the scaled clock: 1 s doors open, 4 s doors close, 5 s close
// sound, 6 s celebration, 10 s payment and panel, and a win jingle. The calls and
// routines belong to this component and end with its level (restart, next, home).

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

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

    bool armed() const { return isTrigger; }

  private:
    bool isTrigger = true;  // armed until the first valid entry
};

}  // namespace game
