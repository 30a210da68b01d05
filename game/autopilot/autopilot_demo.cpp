/*
 * Starts and stops the Autopilot component on a host object and reports its phase as a demo state.
 * The component is looked up again on each call, so no pointer to it is kept between calls.
 */
#include "game/autopilot/autopilot_demo.h"

#include "engine/core/game_object.h"
#include "game/autopilot/autopilot.h"

namespace game {

void AutopilotDemo::Start(engine::GameObject& host) {
    auto* pilot = host.GetComponent<Autopilot>();
    if (!pilot)
        pilot = &host.AddComponent<Autopilot>();
    pilot->seed = seed_;
    pilot->planInBackground = planInBackground_;
    pilot->SetEnabled(false);  // a fresh start, even when it was on
    pilot->SetEnabled(true);
}

void AutopilotDemo::Stop(engine::GameObject& host) {
    if (auto* pilot = host.GetComponent<Autopilot>())
        pilot->SetEnabled(false);
}

DemoPilot::State AutopilotDemo::state(const engine::GameObject& host) const {
    const auto* pilot = host.GetComponent<Autopilot>();
    // A host without a pilot and one whose pilot is switched off both read as Off, so Done shows
    // only while the pilot stays on.
    if (!pilot || !pilot->enabled())
        return State::Off;
    switch (pilot->phase()) {
        case Autopilot::Phase::Done:
            return State::Done;
        case Autopilot::Phase::GaveUp:
            return State::GaveUp;
        default:
            return State::Driving;
    }
}

}  // namespace game
