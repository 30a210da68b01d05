#include "game/driving/player_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/vehicle/player_seat.h"

namespace game {

void PlayerDriver::OnCreate() {
    SceneControllers::Set(*this);
}

void PlayerDriver::OnEnable() {
    engine::PlayerSeat::Of(engine()).SetDriver(this);
}

void PlayerDriver::OnDisable() {
    engine::PlayerSeat& seat = engine::PlayerSeat::Of(engine());
    if (seat.driver() == this)
        seat.SetDriver(nullptr);
}

bool PlayerDriver::AnyHeld(const engine::Input& input,
                           const std::vector<std::string>& keyNames) const {
    return std::any_of(keyNames.begin(), keyNames.end(),
                       [&](const std::string& k) { return input.GetKey(k); });
}

engine::DriverInputs PlayerDriver::DeviceInputs(const engine::Input& input) const {
    engine::DriverInputs in;
    engine::DriverInputs board;
    board.throttle = AnyHeld(input, keys.gas) ? 1.0f : 0.0f;
    board.brake = AnyHeld(input, keys.brake) ? 1.0f : 0.0f;
    board.steer = (AnyHeld(input, keys.steerRight) ? 1.0f : 0.0f) -
                  (AnyHeld(input, keys.steerLeft) ? 1.0f : 0.0f);
    board.handbrake = AnyHeld(input, keys.handbrake);
    in.Merge(board);

    engine::DriverInputs axes;
    axes.throttle = std::max(0.0f, input.driveThrottle());
    axes.brake = std::max(0.0f, -input.driveThrottle());
    axes.steer = input.driveSteer();
    in.Merge(axes);

    engine::DriverInputs pad;
    pad.throttle = input.padThrottle();
    pad.brake = input.padBrake();
    pad.steer = input.padSteer();
    in.Merge(pad);
    return in;
}

engine::DriverInputs PlayerDriver::DriverInputsFor(const engine::VehicleController& /*vehicle*/) {
    engine::DriverInputs in = autopilot_;
    if (const engine::Input* input = engine().Find<engine::Input>())
        in.Merge(DeviceInputs(*input));
    for (const engine::Ref<engine::OnScreenControl>& ref : schemeControls[std::size_t(scheme_)])
        if (engine::OnScreenControl* c = ref.get(); c && c->isActiveAndEnabled())
            c->Contribute(in);
    return in;
}

}  // namespace game
