#pragma once
// A level of the game started in-process, with its vehicle settled on its springs: the
// scene the autopilot's parts are tested in.

#include <cmath>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/car_model.h"
#include "game/autopilot/plan_pose.h"
#include "game/level/game_manager.h"

namespace spoton_test {

class AutopilotFixture : public GameFixture {
  protected:
    // Starts level `level` (0 is level 1) with vehicle `vehicle` and lets the car settle.
    void StartLevel(int level, int vehicle = 0) {
        EnterLevel(level, vehicle);
        ASSERT_NE(game::GameManager::Instance(engine), nullptr);
        ASSERT_NE(Car(), nullptr);
        Run(0.5);
    }
    game::GameManager& Gm() { return *game::GameManager::Instance(engine); }
    engine::VehicleController* Car() { return engine::VehicleController::ActivePlayer(engine); }
    game::CarModel Model() { return *game::CarModel::Of(*Car()); }
    // The car's root and rear-axle poses now.
    game::PlanPose RootPose() {
        const engine::Vec3 p = Car()->transform().position();
        const engine::Vec3 f = Car()->transform().forward();
        return {p.x, p.z, std::atan2(f.x, f.z)};
    }
    game::PlanPose AxlePose() { return Model().AxleFromRoot(RootPose()); }
    // Seconds of physics steps, one frame per step.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Tick(20'000'000);
    }
};

}  // namespace spoton_test
