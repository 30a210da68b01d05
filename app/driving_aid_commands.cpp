/*
 * Adds the `camera` and `sensors` commands, which report on the driving view and the parking
 * sensors and, for `camera`, can switch the view. Both look up their object when the command runs
 * and answer "not available" when there is none, as outside a level. `camera` makes its change
 * first and then describes the same object, so one answer covers both reading and switching.
 * `sensors` only reads.
 */
#include "app/driving_aid_commands.h"

#include <string>

#include "app/console.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/vehicle/chase_camera.h"
#include "game/camera/driving_view.h"
#include "game/level/parking_sensors.h"

namespace app {
namespace {

using Json = Console::Json;
using Args = Console::Args;
using game::DrivingView;

// Copes with a missing driving camera or chase component: "swing" is then 0, and without a camera
// the position and direction fields are left out. The swing is also 0 in views other than chase,
// so read "view" before relying on it.
void ViewAnswer(const DrivingView& views, Json& out) {
    out["view"] = std::string(DrivingView::ModeName(views.view()));
    out["reverseView"] = views.reverseView();
    out["northUp"] = views.northUp();
    const engine::ChaseCamera* chase =
        views.DrivingCamera ? views.DrivingCamera->GetComponent<engine::ChaseCamera>() : nullptr;
    // How far round the chase view has swung to look back (0 behind the car, 1 ahead).
    out["swing"] = chase && views.view() == DrivingView::Mode::Chase ? chase->swing() : 0.0f;
    if (views.DrivingCamera) {
        // Where the driving camera is and which way it looks (world metres, unit vectors).
        const engine::Transform& t = views.DrivingCamera->transform();
        auto vec = [](const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); };
        out["position"] = vec(t.position());
        out["forward"] = vec(t.forward());
        out["up"] = vec(t.up());
    }
}

}  // namespace

void RegisterDrivingAidCommands(Console& console, engine::Engine& e) {
    console.AddCommand("camera", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() > 1)
            return "usage: camera [chase|top|driver|next]";
        DrivingView* views = DrivingView::Instance(e);
        if (!views)
            return "not available: no level is being played";
        if (a.words.size() == 1) {
            // "next" is tested before the mode names because it is a step from the current view
            // and not a view itself. An unknown word returns an error before anything has changed.
            if (a.words[0] == "next") {
                views->NextView();
            } else if (auto mode = DrivingView::ModeNamed(a.words[0])) {
                views->SetView(*mode);
            } else {
                return "unknown view (chase, top, driver or next)";
            }
        }
        ViewAnswer(*views, out);
        return std::nullopt;
    });
    console.AddCommand("sensors", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: sensors";
        const game::ParkingSensors* sensors = game::ParkingSensors::Instance(e);
        if (!sensors)
            return "not available: no level is being played";
        // No reading becomes null and not 0, so a script can tell "nothing measured" from a gap of
        // zero metres.
        auto gap = [](std::optional<float> m) { return m ? Json(*m) : Json(nullptr); };
        out["front"] = gap(sensors->front());
        out["rear"] = gap(sensors->rear());
        out["beepHz"] = sensors->beepHz();
        out["continuous"] = sensors->continuous();
        out["on"] = sensors->on();
        out["beeps"] = sensors->beeps();
        return std::nullopt;
    });
}

}  // namespace app
