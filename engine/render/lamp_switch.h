#pragma once
// A lamp: switches the MeshRenderer on its own object between lit (emissive, drawn unlit
// and bright in `color`) and dark (drawn as a lens in `offColor`, or hidden). The state
// comes from a function, asked after every update of the frame (OnLateUpdate) and when
// the lamp is enabled, so the lamp shows what the frame's logic decided: a vehicle's
// headlights, indicators, brake and reversing lights.
//
//   auto& lamp = obj.AddComponent<engine::LampSwitch>();
//   lamp.state = [ref] { return ref && ref->brakeLightsOn(); };
//   lamp.color = {1.0f, 0.1f, 0.05f, 1};
//
// Every lamp draws with one white material of its engine (MaterialFor white) and wears its
// colour, lit or dark, as its renderer's tint, so the lamps of one mesh batch together
// whatever their colours.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class LampSwitch : public Component {
  public:
    // Lit while it answers true. Default empty: never lit.
    std::function<bool()> state;
    // Colour of the lit lamp. Default warm white (1, 0.95, 0.8).
    Color color{1.0f, 0.95f, 0.8f, 1.0f};
    // Colour of the dark lens. Default dark grey (0.25, 0.25, 0.27).
    Color offColor{0.25f, 0.25f, 0.27f, 1.0f};
    // Hide the renderer while dark instead of drawing the lens. Default false.
    bool hideWhenOff = false;

    // Whether the lamp was lit at its last switch.
    bool lit() const { return lit_; }
    // Asks `state` now and sets the renderer (the callbacks below call it).
    void Refresh();

    // The shared material of a lamp colour in `engine` (made on first request; each
    // engine has its own).
    static MaterialRef MaterialFor(Engine& engine, const Color& color);

    void OnEnable() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }

  private:
    bool lit_ = false;   // see lit()
    MaterialRef white_;  // the shared white lamp material, once asked for
};

}  // namespace engine
