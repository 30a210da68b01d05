/*
 * Lets automation look at a running game and act on it: the car, the level, the ghost, sounds,
 * on-screen controls, ads and what the camera sees. Commands look their objects up in the engine
 * at each call, so they follow scene changes and can answer when something is missing. Returned
 * text is a refusal, while an empty return means that the JSON answer stands. The ad registration
 * also gives the console a click blocker, so that input sent by name is refused while an ad covers
 * the screen.
 */
#include "app/game_commands.h"

#include <charconv>
#include <cmath>

#include "app/console.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sounds.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/ads/video_ads.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/pointer/pointer_events.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/ui/design_screen.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/driving/player_driver.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game/level/ghost.h"
#include "game/level/level_info.h"
#include "game/level/parking_bay.h"
#include "game/level/show_me.h"
#include "game/progress/progress_store.h"

namespace app {
namespace {

using Json = Console::Json;
using Args = Console::Args;

// Accepts -1 and 1 themselves and refuses what lies beyond, so "1.2" is an error and is not cut to
// 1. The finite test is needed besides the range test: a NaN compares false both ways and would
// pass it.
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
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new mode is not handled.
    return "off";
}

// Where along the segment from `a` (direction `d`, unit) a triangle is crossed, or a
// negative value when it is not (Moeller-Trumbore).
float SegmentHitsTriangle(const engine::Vec3& a, const engine::Vec3& d, const engine::Vec3& p0,
                          const engine::Vec3& p1, const engine::Vec3& p2) {
    const engine::Vec3 e1 = p1 - p0, e2 = p2 - p0;
    const engine::Vec3 h = glm::cross(d, e2);
    // Near zero when the line runs parallel to the triangle's plane or the triangle has almost no
    // area; dividing by it would give useless numbers. The sign depends on which face is met, and
    // taking the absolute value lets both faces count.
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-9f)
        return -1.0f;
    const float inv = 1.0f / det;
    const engine::Vec3 s = a - p0;
    // `u` and `v` are the weights of p1 and p2 at the crossing point. It lies inside the triangle
    // when neither is negative and their sum is at most 1.
    const float u = inv * glm::dot(s, h);
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const engine::Vec3 q = glm::cross(s, e1);
    const float v = inv * glm::dot(d, q);
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // The distance along `d`, in world units because `d` is a unit vector; it is negative when the
    // triangle lies behind `a`. From the origin along +Z with corners (-1,-1,5), (3,-1,5) and
    // (-1,3,5), the determinant is -16, u and v are both 0.25 and the result is 5. A negative
    // determinant is thus still a hit.
    return inv * glm::dot(e2, q);
}

// The player's car and the level being played, and driving them.
void RegisterCarCommands(Console& console, engine::Engine& e) {
    console.AddCommand("vehicle", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: vehicle";
        engine::VehicleController* v = engine::VehicleController::ActivePlayer(e);
        out["exists"] = v != nullptr;
        // Outside the driving scene: the scheme a level starts with by default.
        const game::PlayerDriver* driver = game::PlayerDriver::Of(e);
        out["controlScheme"] =
            game::ControlSchemeName(driver ? driver->scheme() : game::ControlScheme::SteeringWheel);
        // Having no car is a valid answer, not a refusal: `exists` is false, the control scheme is
        // given and the car's own fields are left out.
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
        return std::nullopt;
    });
    console.AddCommand("level", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: level";
        game::GameManager* gm = game::GameManager::Instance(e);
        // Each step yields null when the one before it did, so the single test of `info` covers a
        // missing manager, level or level info. After it, `gm` can be used without another test.
        engine::GameObject* level = gm ? gm->SpawnedLevel.get() : nullptr;
        const game::LevelInfo* info = level ? level->GetComponent<game::LevelInfo>() : nullptr;
        if (!info)
            return "not available: no level is being played";
        out["index"] = gm->currentLevel;
        out["title"] = info->title;
        out["hint"] = info->hint;
        out["time"] = info->time();
        const game::ParkingBay* bay = info->Bay.get();
        const engine::GameObject* vehicle = gm->SpawnedVehicle.get();
        // Reads 0 when the bay or the car is missing, which looks the same as a car standing
        // wholly outside the bay.
        out["inBay"] = bay && vehicle ? bay->ShareOf(*vehicle) : 0.0f;
        out["demonstration"] = game::ShowMe::Demonstrating(e);
        out["par"] = info->par;
        // Once a win is counted (the complete panel's payment): its stars and what they
        // were rated on, at the moment the car reached the finish.
        const game::FinishPoint* finish =
            bay ? bay->gameObject().GetComponent<game::FinishPoint>() : nullptr;
        // The win's fields are absent until it is paid, so a reader can wait for "stars" to appear
        // instead of comparing numbers.
        if (finish && finish->win().paid) {
            const game::FinishPoint::Win& win = finish->win();
            out["stars"] = win.rating.stars;
            out["winTime"] = win.measure.seconds;
            out["winInBay"] = win.measure.inBay;
            out["winHeading"] = win.measure.headingDegrees;
            out["byAutopilot"] = win.byAutopilot;
            const game::ProgressStore store = game::ProgressStore::Of(*gm);
            out["bestTime"] = store.GetInt(
                game::ProgressStore::Key(game::ProgressStore::kBestTime, gm->currentLevel));
        }
        return std::nullopt;
    });
    console.AddCommand("ghost", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() > 1 ||
            (a.words.size() == 1 && a.words[0] != "on" && a.words[0] != "off"))
            return "usage: ghost [on|off]";
        game::Ghost* ghost = game::Ghost::Of(e);
        game::GameManager* gm = game::GameManager::Instance(e);
        if (!ghost || !gm)
            return "not available: no level is being played";
        // Switched before the state is read, so the answer already shows the new setting.
        if (a.words.size() == 1)
            ghost->SetShown(a.words[0] == "on");
        const game::GhostRun* best = ghost->best();
        out["on"] = ghost->shown();
        out["recorded"] = best != nullptr;
        // Null marks that there is no best run, which a time of 0 would not make clear.
        out["time"] = best ? Json(best->seconds()) : Json(nullptr);
        out["vehicle"] = best ? Json(best->vehicle) : Json(nullptr);
        out["replayed"] = ghost->replayedSteps();
        out["steps"] = best ? best->steps.size() : 0;
        out["done"] = ghost->replayDone();
        out["recording"] = ghost->recordedSteps();
        const engine::GameObject* car = ghost->car();
        // The root may exist with nothing under it, and then `front()` would have no element to
        // return. Position and direction are null in that case.
        if (car && !car->transform().children().empty()) {
            // The car itself, under the ghost's root.
            const engine::Transform& t = *car->transform().children().front();
            const engine::Vec3 p = t.position(), f = t.forward();
            out["position"] = Json::array({p.x, p.y, p.z});
            out["forward"] = Json::array({f.x, f.y, f.z});
        } else {
            out["position"] = nullptr;
            out["forward"] = nullptr;
        }
        out["file"] = ghost->FileFor(gm->currentLevel).string();
        return std::nullopt;
    });
    console.AddCommand("drive", [&e](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 2)
            return "usage: drive THROTTLE STEER (each -1..1)";
        // Both words are parsed before the input is touched, so a bad second number does not leave
        // the throttle changed on its own.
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
        // Checked before either action, so a misspelt key is reported for `up` as well as for
        // `down`.
        if (!engine::Input::IsKeyName(a.words[0]))
            return "unknown key";
        // Press and release are separate commands, so a key can be held over several frames.
        // Nothing here pairs them: whoever sends `down` has to send `up`.
        if (a.words[1] == "down") {
            input->Press(a.words[0]);
        } else {
            input->Release(a.words[0]);
        }
        return std::nullopt;
    });
}

// What the game plays, and dragging the on-screen controls.
void RegisterAudioAndPointerCommands(Console& console, engine::Engine& e) {
    console.AddCommand("audio", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: audio";
        auto* audio = e.Find<engine::Audio>();
        if (!audio)
            return "not available: audio";
        Json sources = Json::array();
        // The report is taken once for each command and each of its entries becomes one object, so
        // an empty list means the report had none.
        for (const auto& r : audio->TakeReport()) {
            sources.push_back({{"object", r.object},
                               {"clip", r.clip},
                               {"volume", r.volume},
                               {"playing", r.playing},
                               {"paused", r.paused},
                               {"played", r.played}});
        }
        out["sources"] = sources;
        // The synthesised clips: how many are made (the splash prebuilds them) and how many
        // a scene had to make itself because they were not ready yet.
        const content::SoundBank& bank = content::SoundBank::Of(e);
        out["clips"] = {{"made", bank.readyCount()},
                        {"of", content::Sounds::Names().size()},
                        {"madeOnDemand", bank.madeOnDemand()}};
        return std::nullopt;
    });
    console.AddCommand(
        "pointer", [&e, &console](const Args& a, Json&) -> std::optional<std::string> {
            const bool drag = a.words.size() == 4 && a.words[0] == "drag";
            const bool up = a.words.size() == 2 && a.words[0] == "up";
            if (!drag && !up)
                return "usage: pointer drag NAME DX DY | pointer up NAME";
            std::string missing;
            // When the name does not lead to an object, `missing` holds the reason, which is
            // returned as it is.
            engine::GameObject* o = console.ResolveShown(a.words[1], missing);
            if (!o)
                return missing;
            auto* pointer = e.Find<engine::PointerEvents>();
            if (!pointer)
                return "not available: pointer";
            // A full-screen ad on show takes the finger, as it takes a click.
            if (auto blocked = console.ClickBlocked())
                return *blocked;
            if (drag) {
                float d[2];
                for (int i = 0; i < 2; ++i) {
                    const std::string_view w = a.words[std::size_t(2 + i)];
                    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), d[i]);
                    // The order of the tests matters: on a failed parse from_chars leaves `d[i]`
                    // unset, and the first test stops the rest from reading it. `drag NAME 40 -15`
                    // fills d with 40 and -15; a distance beyond 100,000 pixels either way is
                    // refused.
                    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(d[i]) ||
                        std::fabs(d[i]) > 1e5f)
                        return "pointer drag takes two pixel distances";
                }
                // The gesture goes to the named object itself, with no search for what lies under
                // a screen point. False is turned into a refusal, so that a script notices a wrong
                // name.
                if (!pointer->Drag(*o, {d[0], d[1]}))
                    return "nothing on that object takes a drag";
                return std::nullopt;
            }
            if (!pointer->Up(*o))
                return "nothing on that object takes a release";
            return std::nullopt;
        });
}

// The ad stand-ins, as the game's ad manager holds them.
void RegisterAdCommands(Console& console, engine::Engine& e) {
    // The console keeps this function and runs it when asked, so the answer follows the ad on show
    // at that moment. `pointer` uses the same answer through the console.
    console.SetClickBlocker([&e]() -> std::optional<std::string> {
        auto* screen = e.Find<engine::FullScreenAds>();
        if (screen && screen->BlocksGameInput())
            return "covered by an ad";
        return std::nullopt;
    });
    console.AddCommand("ads", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() == 3 && a.words[0] == "fill") {
            // The last word is checked before the kind of ad, so a wrong word at either place
            // gives the usage text and changes no setting.
            const bool on = a.words[2] == "on";
            if (!on && a.words[2] != "off")
                return "usage: ads fill display|video on|off";
            if (a.words[1] == "display") {
                if (auto* d = e.Find<engine::DisplayAds>())
                    d->SetFill(on);
            } else if (a.words[1] == "video") {
                if (auto* v = e.Find<engine::VideoAds>())
                    v->SetFill(on);
            } else {
                return "usage: ads fill display|video on|off";
            }
            return std::nullopt;
        }
        if (!a.words.empty())
            return "usage: ads | ads fill display|video on|off";
        const game::Admob_Ads* ads = game::Admob_Ads::Instance(e);
        // A null view is passed on to DescribeState, so how a missing banner is reported is
        // decided there and the keys written here stay the same.
        auto view = [](const engine::BannerView* v) {
            const auto s = engine::BannerView::DescribeState(v);
            return Json{{"exists", s.exists},
                        {"visible", s.visible},
                        {"position", std::string(s.positionName)}};
        };
        auto fullScreen = [](const engine::FullScreenAdState& s) {
            return Json{{"loaded", s.loaded}, {"showing", s.showing}};
        };
        out["banner"] = view(ads ? ads->banner() : nullptr);
        out["rect"] = view(ads ? ads->rectangle() : nullptr);
        out["interstitial"] = fullScreen(
            engine::InterstitialAd::DescribeState(ads ? ads->interstitialAd() : nullptr));
        out["rewarded"] =
            fullScreen(engine::RewardedAd::DescribeState(ads ? ads->rewarded() : nullptr));
        bool ready = false, showing = false;
        if (auto* video = e.Find<engine::VideoAds>()) {
            ready = video->IsReady();
            // One placement on show is enough. Once `showing` is true, the remaining placements
            // are no longer asked.
            for (const auto& id : video->placementIds())
                showing = showing || video->DescribeState(id).showing;
        }
        out["video"] = {{"ready", ready}, {"showing", showing}};
        // These flags read false when there is no ad manager, so false alone does not prove that
        // one exists.
        out["IsCoinsMenu"] = ads && ads->IsCoinsMenu;
        out["IsCoinsStore"] = ads && ads->IsCoinsStore;
        out["IsCoinsDouble"] = ads && ads->IsCoinsDouble;
        out["IsLevelSkip"] = ads && ads->IsLevelSkip;
        out["IsShowMe"] = ads && ads->IsShowMe;
        return std::nullopt;
    });
    console.AddCommand("ad", [&e](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: ad close|earn|finish|skip|fail";
        auto* screen = e.Find<engine::FullScreenAds>();
        if (!screen)
            return "not available: ads";
        // The ad service decides whether the step fits the ad on show, and its answer is returned
        // unchanged as this command's answer.
        const std::string_view what = a.words[0];
        if (what == "close")
            return screen->Close();
        if (what == "earn")
            return screen->Earn();
        if (what == "finish")
            return screen->Finish();
        if (what == "skip")
            return screen->Skip();
        if (what == "fail")
            return screen->Fail();
        return "usage: ad close|earn|finish|skip|fail";
    });
}

// How the main camera sees an object: where the middle of its drawn meshes lands in the
// view and which opaque drawn objects stand on the line from the lens to it.
void RegisterSightCommand(Console& console, engine::Engine& e) {
    console.AddCommand(
        "sight", [&e, &console](const Args& a, Json& out) -> std::optional<std::string> {
            // The word count alone picks the form: three words are a point and one is a name. An
            // object whose name is a number can therefore still be asked for.
            if (a.words.size() == 3) {
                // A point of the world (metres): where the main camera draws it.
                float xyz[3] = {};
                for (int i = 0; i < 3; ++i) {
                    const std::string_view w = a.words[std::size_t(i)];
                    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), xyz[i]);
                    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(xyz[i]))
                        return "usage: sight X Y Z (metres)";
                }
                engine::Camera* cam = engine::Camera::Main(e.world());
                if (!cam)
                    return "no camera on show";
                const engine::Vec3 v = cam->WorldToViewportPoint({xyz[0], xyz[1], xyz[2]});
                const engine::Vec2 window = engine::DesignScreen::Of(e).WindowSize();
                out["camera"] = cam->gameObject().name();
                out["viewport"] = Json::array({v.x, v.y, v.z});
                // The viewport counts up from the bottom and the window counts down from the top,
                // hence the flip. In a window of 1280 by 720, a viewport point of (0.25, 0.75)
                // lands at (320, 180).
                out["screenPoint"] = Json::array({v.x * window.x, (1.0f - v.y) * window.y});
                // The depth test is needed besides the other two: a point behind the camera can
                // also come out between 0 and 1 in both directions.
                out["inView"] = v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f &&
                                v.z > cam->nearClipPlane && v.z < cam->farClipPlane;
                return std::nullopt;
            }
            if (a.words.size() != 1)
                return "usage: sight NAME | sight X Y Z";
            engine::GameObject* target = console.Resolve(a.words[0]);
            if (!target)
                return "no object named \"" + std::string(a.words[0]) + "\"";
            engine::Camera* cam = engine::Camera::Main(e.world());
            if (!cam)
                return "no camera on show";
            // The middle of the target's drawn meshes (its own position when it draws none).
            engine::Vec3 lo(1e30f), hi(-1e30f);
            // And where the drawn meshes land in the window, px (x, y from the top-left).
            engine::Vec2 screenLo(1e30f), screenHi(-1e30f);
            engine::Camera* seen = engine::Camera::Main(e.world());
            const engine::Vec2 window = engine::DesignScreen::Of(e).WindowSize();
            std::vector<engine::MeshRenderer*> own;
            target->GetComponentsInChildren<engine::MeshRenderer>(own);
            for (engine::MeshRenderer* r : own) {
                // Meshes that are switched off are left out, so the box describes what is drawn at
                // this moment.
                if (!r->mesh || !r->isActiveAndEnabled())
                    continue;
                for (const engine::Vec3& p : r->mesh->positions) {
                    // The renderer's own mesh scale is applied in local space, before the
                    // transform places the point in the world.
                    const engine::Vec3 w = r->transform().TransformPoint(p * r->meshScale);
                    lo = glm::min(lo, w);
                    hi = glm::max(hi, w);
                    if (seen) {
                        const engine::Vec3 v = seen->WorldToViewportPoint(w);
                        // Each vertex is projected by itself, because the world box's corners
                        // would give a larger area on the screen than the mesh covers.
                        const engine::Vec2 px(v.x * window.x, (1.0f - v.y) * window.y);
                        screenLo = glm::min(screenLo, px);
                        screenHi = glm::max(screenHi, px);
                    }
                }
            }
            // The box starts inverted, with `lo` at 1e30 and `hi` at -1e30, so `lo.x` still
            // exceeds `hi.x` when no vertex was seen. The middle is that of the box and not the
            // mean of the vertices: (0,0,0) and (4,2,2) give (2,1,1), however densely one end is
            // modelled.
            const engine::Vec3 centre =
                lo.x <= hi.x ? (lo + hi) * 0.5f : target->transform().position();
            const engine::Vec3 v = cam->WorldToViewportPoint(centre);
            out["camera"] = cam->gameObject().name();
            out["centre"] = Json::array({centre.x, centre.y, centre.z});
            out["viewport"] = Json::array({v.x, v.y, v.z});
            // Left out when nothing was drawn. The last two numbers are a size and not a corner:
            // (100, 50) to (300, 200) is answered as 100, 50, 200, 150.
            if (screenLo.x <= screenHi.x)
                out["screenRect"] = Json::array(
                    {screenLo.x, screenLo.y, screenHi.x - screenLo.x, screenHi.y - screenLo.y});
            // Judges the centre only. An object whose middle lies just outside the view reads
            // false even though part of it can be seen.
            out["inView"] = v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f &&
                            v.z > cam->nearClipPlane && v.z < cam->farClipPlane;
            const engine::Vec3 from = cam->transform().position();
            const float length = glm::length(centre - from);
            // With the camera exactly on the centre there is no direction, and dividing by zero
            // would spread NaN into the hit test. The loop below then skips each renderer, so the
            // list stays empty.
            const engine::Vec3 dir = length > 0.0f ? (centre - from) / length : engine::Vec3(0);
            Json blockers = Json::array();
            // Goes through the triangles of every drawn object in the world, with no physics and
            // no bounding boxes. Objects without a collider are found too, but the cost grows with
            // the scene.
            for (const auto& object : e.world().objects()) {
                auto* r = object->GetComponent<engine::MeshRenderer>();
                if (!r || !r->mesh || !r->isActiveAndEnabled() || length <= 0.0f)
                    continue;
                // The target's own meshes surround its centre and would nearly always be reported
                // as blocking it, so it and its children are passed over.
                if (object.get() == target || object->transform().IsChildOf(target->transform()))
                    continue;
                // Less than half opaque counts as see-through; exactly 0.5 still blocks.
                if (engine::RenderQueue::Opacity(r->material.get()) < 0.5f)
                    continue;
                const engine::Mesh& m = *r->mesh;
                const engine::Mat4& model = r->transform().LocalToWorld();
                // Three indices make one triangle. The bound drops an incomplete group at the end:
                // with 7 indices, triangles start at 0 and 3, and the seventh index is not read.
                for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    const auto at = [&](std::size_t k) {
                        return engine::Vec3(model * engine::Vec4(m.positions[m.indices[k]], 1.0f));
                    };
                    const float t = SegmentHitsTriangle(from, dir, at(i), at(i + 1), at(i + 2));
                    // Counts what lies between the near plane's distance and the target's centre.
                    // Closer surfaces are cut away by the camera and farther ones are behind the
                    // centre. The -1 of a miss also fails here, given a near plane that is not
                    // negative.
                    if (t > cam->nearClipPlane && t < length) {
                        blockers.push_back(object->name());
                        // One triangle is enough, so an object is listed once. Two objects that
                        // share a name still give two entries.
                        break;
                    }
                }
            }
            out["blockedBy"] = blockers;
            return std::nullopt;
        });
}

// What `inspect` adds for a body and a drawn mesh.
void RegisterInspector(Console& console) {
    // Adds to the answer that `inspect` is building. Keys appear only for components the object
    // has, so a missing "kinematic" means no body, not a body that moves freely.
    console.AddInspector([](engine::GameObject& o, Json& out) {
        if (auto* body = o.GetComponent<engine::Rigidbody>())
            out["kinematic"] = body->isKinematic();
        if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->material) {
            Json floats = Json::object();
            for (const auto& [name, value] : r->material->floats())
                floats[name] = value;
            const engine::Color c = r->material->mainColor();
            // Assigns the whole entry at once, so the tint has to be added after it or it would be
            // overwritten. A tint is written only when it is not white; a missing one means the
            // material's colours stand unchanged.
            out["material"] = {
                {"name", r->material->name()},
                {"mainColor", Json::array({c.r, c.g, c.b, c.a})},
                {"mainTexture",
                 r->material->mainTexture() ? r->material->mainTexture()->name() : ""},
                {"floats", floats}};
            // The renderer's own tint over the material (obstacles take their colour so).
            if (r->tint != engine::Color::White())
                out["material"]["tint"] = Json::array({r->tint.r, r->tint.g, r->tint.b, r->tint.a});
        }
    });
}

}  // namespace

// The commands keep references to the engine, and two of them to the console as well, so both must
// stay at the same address for as long as commands can run.
void RegisterGameCommands(Console& console, engine::Engine& e) {
    RegisterCarCommands(console, e);
    RegisterAudioAndPointerCommands(console, e);
    RegisterAdCommands(console, e);
    RegisterSightCommand(console, e);
    RegisterInspector(console);
}

}  // namespace app
