#include "app/game_commands.h"

#include <charconv>
#include <cmath>

#include "app/console.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"

namespace app {
namespace {

using Json = Console::Json;
using Args = Console::Args;

std::optional<float> ParseUnit(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    if (v < -1.0f || v > 1.0f)
        return std::nullopt;
    return v;
}

const char* IndicatorName(engine::IndicatorMode mode) {
    switch (mode) {
        case engine::IndicatorMode::Off:
            return "off";
        case engine::IndicatorMode::Left:
            return "left";
        case engine::IndicatorMode::Right:
            return "right";
        case engine::IndicatorMode::All:
            return "all";
    }
    return "off";
}

}  // namespace

void RegisterGameCommands(Console& console, engine::Engine& e) {
    console.AddCommand("vehicle", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: vehicle";
        engine::VehicleController* v = engine::VehicleController::ActivePlayer();
        out["exists"] = v != nullptr;
        out["controlScheme"] =
            engine::ControlSchemeName(engine::VehicleController::controlScheme());
        if (!v)
            return std::nullopt;
        const engine::Vec3 p = v->transform().position();
        out["name"] = v->gameObject().name();
        out["position"] = Json::array({p.x, p.y, p.z});
        out["speed"] = v->speed();
        out["engineRunning"] = v->engineRunning();
        out["gear"] = v->currentGear();
        out["neutral"] = v->neutral();
        out["semiAuto"] = v->semiAutomatic();
        out["indicators"] = IndicatorName(v->indicatorMode());
        out["lowBeam"] = v->lowBeamHeadLights();
        if (auto* body = v->gameObject().GetComponent<engine::Rigidbody>())
            out["kinematic"] = body->isKinematic();
        (void)e;
        return std::nullopt;
    });
    console.AddCommand("drive", [&e](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 2)
            return "usage: drive THROTTLE STEER (each -1..1)";
        auto t = ParseUnit(a.words[0]);
        auto s = ParseUnit(a.words[1]);
        if (!t || !s)
            return "drive takes two numbers from -1 to 1";
        auto* input = e.Find<engine::Input>();
        if (!input)
            return "not available: input";
        input->SetDriveAxes(*t, *s);
        return std::nullopt;
    });
    console.AddCommand("key", [&e](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 2 || (a.words[1] != "down" && a.words[1] != "up"))
            return "usage: key KEY down|up";
        auto* input = e.Find<engine::Input>();
        if (!input)
            return "not available: input";
        if (!engine::Input::IsKeyName(a.words[0]))
            return "unknown key";
        if (a.words[1] == "down") {
            input->Press(a.words[0]);
        } else {
            input->Release(a.words[0]);
        }
        return std::nullopt;
    });
    console.AddCommand("audio", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: audio";
        auto* audio = e.Find<engine::Audio>();
        if (!audio)
            return "not available: audio";
        Json sources = Json::array();
        for (const auto& r : audio->TakeReport()) {
            sources.push_back({{"object", r.object},
                               {"clip", r.clip},
                               {"volume", r.volume},
                               {"playing", r.playing},
                               {"paused", r.paused},
                               {"played", r.played}});
        }
        out["sources"] = sources;
        return std::nullopt;
    });
    console.AddInspector([](engine::GameObject& o, Json& out) {
        if (auto* body = o.GetComponent<engine::Rigidbody>())
            out["kinematic"] = body->isKinematic();
        if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->material) {
            Json floats = Json::object();
            for (const auto& [name, value] : r->material->floats())
                floats[name] = value;
            const engine::Color c = r->material->mainColor();
            out["material"] = {
                {"name", r->material->name()},
                {"mainColor", Json::array({c.r, c.g, c.b, c.a})},
                {"mainTexture",
                 r->material->mainTexture() ? r->material->mainTexture()->name() : ""},
                {"floats", floats}};
        }
    });
}

}  // namespace app
