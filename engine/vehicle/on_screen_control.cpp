#include "engine/vehicle/on_screen_control.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {
namespace {

// Every enabled control of every engine, in the order enabled. Controls leave in
// OnDisable, which runs before they are removed.
std::vector<OnScreenControl*>& Registry() {
    static std::vector<OnScreenControl*> controls;
    return controls;
}

}  // namespace

bool OnScreenControl::InEffect() const {
    return isActiveAndEnabled() && scheme == VehicleController::controlScheme();
}

void OnScreenControl::GatherInputs(const Engine& engine, DriverInputs& inputs) {
    // Copy: a refresh must not change the list, but stay safe if one ever does. The copy's
    // storage is kept from step to step so that gathering allocates nothing.
    static std::vector<OnScreenControl*> controls;
    controls.assign(Registry().begin(), Registry().end());
    for (OnScreenControl* c : controls) {
        if (&c->engine() != &engine || !c->InEffect())
            continue;
        c->EnsureFresh();
        c->AddTo(inputs);
    }
}

void OnScreenControl::OnEnable() {
    Registry().push_back(this);
}

void OnScreenControl::OnDisable() {
    std::erase(Registry(), this);
}

void OnScreenControl::OnUpdate() {
    EnsureFresh();
}

void OnScreenControl::EnsureFresh() {
    const Time& time = engine().time();
    if (refreshedFrame_ == time.frameCount())
        return;
    refreshedFrame_ = time.frameCount();
    const Input* input = engine().Find<Input>();
    if (!input)
        return;
    Refresh(*input, float(time.scaledDeltaNanos()) / float(Time::kNanosPerSecond));
}

PixelRect OnScreenControl::ScreenRect() const {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    return rect ? rect->ScreenRect() : PixelRect{};
}

bool OnScreenControl::AnyContactInside(const Input& input) const {
    const PixelRect rect = ScreenRect();
    return std::any_of(input.contacts().begin(), input.contacts().end(),
                       [&](const Touch& t) { return t.down() && rect.Contains(t.position); });
}

}  // namespace engine
