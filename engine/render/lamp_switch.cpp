/*
 * Turns a lamp's state function into settings on the MeshRenderer of its own object, and keeps one
 * material per colour for each engine. Refresh sets everything again at each call, so a renderer
 * changed in between is put back.
 */
#include "engine/render/lamp_switch.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// The lamp materials of one engine, by colour to a thousandth.
struct LampMaterials {
    std::map<std::array<long, 4>, MaterialRef> byColour;
};
}  // namespace

MaterialRef LampSwitch::MaterialFor(Engine& engine, const Color& c) {
    // Colours that agree to a thousandth share a material.
    auto milli = [](float v) { return long(std::lround(double(v) * 1000.0)); };
    // Rounded whole numbers make a stable map key: 0.95 and 0.9501 both become 950.
    const std::array<long, 4> key{milli(c.r), milli(c.g), milli(c.b), milli(c.a)};
    auto& library = engine.Service<LampMaterials>().byColour;
    auto it = library.find(key);
    if (it != library.end())
        return it->second;
    char name[80];
    std::snprintf(name, sizeof name, "Lamp %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    auto m = MakeMaterial(name, c);
    library.emplace(key, m);
    return m;
}

void LampSwitch::Refresh() {
    // The function is tested before it is asked, as calling an empty one throws.
    lit_ = state && state();
    auto* r = gameObject().GetComponent<MeshRenderer>();
    if (!r)
        return;
    r->emissive = lit_;
    r->castShadows = false;
    if (!white_)
        white_ = MaterialFor(engine(), Color::White());
    if (r->material != white_)
        r->material = white_;
    r->tint = lit_ ? color : offColor;
    // Without hideWhenOff the enabled flag is left alone.
    if (hideWhenOff)
        r->SetEnabled(lit_);
}

}  // namespace engine
