/*
 * Looks up and creates materials by name in a map that lives as an engine service. CarPaint and
 * Paint turn a colour into a name and go through Shared, so equal names end up at the same
 * material.
 */
#include "content/look/materials.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/engine.h"

namespace content::look {
namespace {
// One engine's shared materials by name.
struct MaterialLibrary {
    std::map<std::string, engine::MaterialRef, std::less<>> byName;
};
std::map<std::string, engine::MaterialRef, std::less<>>& Library(engine::Engine& engine) {
    return engine.Service<MaterialLibrary>().byName;
}
}  // namespace

engine::MaterialRef Shared(engine::Engine& engine, std::string_view name, engine::Color color) {
    auto& lib = Library(engine);
    // A hit ignores the colour passed in; the first caller's colour stays.
    auto it = lib.find(name);
    if (it != lib.end())
        return it->second;
    auto m = engine::MakeMaterial(std::string(name), color);
    lib.emplace(std::string(name), m);
    return m;
}

bool Exists(engine::Engine& engine, std::string_view name) {
    const auto& lib = Library(engine);
    return lib.find(name) != lib.end();
}

engine::MaterialRef CarPaint(engine::Engine& engine, engine::Color c) {
    char name[64];
    // Colours that agree to three decimals share one material. The "Car paint" prefix keeps these
    // names apart from Paint's, so the reflectivity set below doesn't reach plain paint.
    std::snprintf(name, sizeof name, "Car paint %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    engine::MaterialRef m = Shared(engine, name, c);
    m->SetReflectivity(0.3f);
    return m;
}

engine::MaterialRef Paint(engine::Engine& engine, engine::Color c) {
    char name[64];
    std::snprintf(name, sizeof name, "Paint %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    return Shared(engine, name, c);
}

}  // namespace content::look
