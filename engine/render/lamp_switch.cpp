#include "engine/render/lamp_switch.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

MaterialRef LampSwitch::MaterialFor(const Color& c) {
    static std::map<std::string, MaterialRef, std::less<>> library;
    char name[80];
    std::snprintf(name, sizeof name, "Lamp %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    auto it = library.find(name);
    if (it != library.end())
        return it->second;
    auto m = MakeMaterial(name, c);
    library.emplace(name, m);
    return m;
}

void LampSwitch::Refresh() {
    lit_ = state && state();
    auto* r = gameObject().GetComponent<MeshRenderer>();
    if (!r)
        return;
    r->emissive = lit_;
    r->castShadows = false;
    r->material = MaterialFor(lit_ ? color : offColor);
    if (hideWhenOff)
        r->SetEnabled(lit_);
}

}  // namespace engine
