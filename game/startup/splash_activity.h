#pragma once
// The splash scene's controller: keeps the set-up object "Initilizer" alive for the rest
// of the run, waits 3 s on the scaled clock and loads the garage (build index 1).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/routine.h"

namespace game {

class SplashActivity : public engine::Component {
  public:
    // Seconds of scaled time the splash stays up before the garage load starts.
    static constexpr double kSplashSeconds = 3.0;
    // Name of the set-up object kept alive across every later scene load.
    static constexpr const char* kInitializerName = "Initilizer";

    // Splash start (once, before the first frame): find "Initilizer", keep it alive,
    // start LoadMenu.
    void OnStart() override;

    // Waits kSplashSeconds, then starts the asynchronous load of build index 1.
    engine::Routine LoadMenu();

    engine::GameObject* initializer() const { return Initializer.get(); }

  private:
    engine::Ref<engine::GameObject> Initializer;  // the splash scene's "Initilizer"
};

}  // namespace game
