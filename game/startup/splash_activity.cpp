/*
 * Keeps the scene's initializer object alive across scene loads, then waits kSplashSeconds in a
 * routine and starts loading the garage.
 */
#include "game/startup/splash_activity.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/startup/scene_list.h"

namespace game {

void SplashActivity::OnStart() {
    // The splash's own "Initilizer" (an earlier splash may have kept one alive already).
    for (engine::GameObject* candidate : engine().world().FindAll(kInitializerName)) {
        if (&candidate->scene() == &gameObject().scene()) {
            Initializer = candidate;
            break;
        }
    }
    if (Initializer) {
        engine().scenes().KeepAlive(*Initializer);
    } else {
        engine::Log::Warning("splash: the scene holds no object named \"Initilizer\"");
    }
    // Started even when no initializer was found, so a missing object costs a warning but does not
    // hold the player on the splash.
    StartRoutine("LoadMenu", LoadMenu());
}

engine::Routine SplashActivity::LoadMenu() {
    co_await engine::WaitSeconds{kSplashSeconds};
    engine().scenes().LoadAsync(scenes::kGarageBuildIndex);
}

}  // namespace game
