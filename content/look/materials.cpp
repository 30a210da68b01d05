#include "content/look/materials.h"

#include <cstdio>
#include <map>
#include <string>

namespace content::look {
namespace {
std::map<std::string, engine::MaterialRef, std::less<>>& Library() {
    static std::map<std::string, engine::MaterialRef, std::less<>> library;
    return library;
}
}  // namespace

engine::MaterialRef Shared(std::string_view name, engine::Color color) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end())
        return it->second;
    auto m = engine::MakeMaterial(std::string(name), color);
    lib.emplace(std::string(name), m);
    return m;
}

bool Exists(std::string_view name) {
    return Library().find(name) != Library().end();
}

engine::MaterialRef CarPaint(engine::Color c) {
    char name[64];
    std::snprintf(name, sizeof name, "Car paint %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    engine::MaterialRef m = Shared(name, c);
    m->SetReflectivity(0.3f);
    return m;
}

engine::MaterialRef Paint(engine::Color c) {
    char name[64];
    std::snprintf(name, sizeof name, "Paint %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
    return Shared(name, c);
}

}  // namespace content::look
