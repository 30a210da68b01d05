#include "game/level/bay_guide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/level/parking_bay.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr std::size_t kHintWidth = 58;  // characters per line of the hint
constexpr float kPulseSeconds = 1.6f;   // one breath of the target's glow
constexpr float kMarkerAbove = 0.3f;    // the point looked for, above the bay's ground
constexpr float kMarkerHalf = 75.0f;    // half the marker's size, design px

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on)
        obj->SetActive(on);
}

bool Shown(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->activeSelf();
}

// Assigns only when the text differs (no allocation while it stays the same).
void SetText(const engine::Ref<engine::Text>& label, const char* text) {
    if (label && std::strcmp(label->text.c_str(), text) != 0)
        label->text = text;
}

}  // namespace

void BayGuide::StartLevel(LevelInfo& info) {
    level_ = &info;
    hintShown_ = 0.0;
    const std::string hint = WrapText(info.hint, kHintWidth);
    if (HintText)
        HintText->text = hint;
    // A level the player made is named by its title alone (it has no number of the game's).
    const GameManager* gm = GameManager::Instance(engine());
    if (HintTitle)
        HintTitle->text = gm && gm->PlayingOwnLevel()
                              ? info.title
                              : "Level " + std::to_string(info.index + 1) + ": " + info.title;
    if (HintInFail)
        HintInFail->text = hint;
}

void BayGuide::OnUpdate() {
    GameManager* gm = GameManager::Instance(engine());
    engine::GameObject* level = gm ? gm->SpawnedLevel.get() : nullptr;
    LevelInfo* info = level ? level->GetComponent<LevelInfo>() : nullptr;
    if (info && level_.get() != info)
        StartLevel(*info);
    ParkingBay* bay = info ? info->Bay.get() : nullptr;
    engine::GameObject* vehicle = gm ? gm->SpawnedVehicle.get() : nullptr;

    const bool panelUp =
        gm && (Shown(gm->LevelCompleted) || Shown(gm->LevelFailed) || Shown(gm->PausePanel));
    const FinishPoint* finish = bay ? bay->gameObject().GetComponent<FinishPoint>() : nullptr;
    const bool armed = finish && finish->armed();
    const auto* controller = vehicle ? vehicle->GetComponent<engine::VehicleController>() : nullptr;
    const bool driving = armed && !panelUp && controller && controller->engineRunning();

    if (vehicle && footprintCar_.get() != vehicle) {
        footprintCar_ = gm->SpawnedVehicle;
        footprint_ = ParkingBay::FootprintOf(*vehicle);
    }
    share_ = bay && vehicle ? bay->ShareOf(vehicle->transform(), footprint_) : 0.0f;

    // The target: yellow; green with the car over it; it breathes softly.
    if (bay && bay->Target && bay->Target->material) {
        const float t = float(engine().time().time());
        const float pulse = 0.85f + 0.15f * std::sin(2.0f * kPi * t / kPulseSeconds);
        // Green with the car over it, and once the finish has taken the car whatever
        // share of it is inside.
        engine::Color c = over() || (finish && !armed) ? parkedColor : emptyColor;
        c.a = std::min(targetOpacity * pulse, 0.99f);  // below 1: drawn blended
        bay->Target->material->SetMainColor(c);
    }

    // The cue: in the bay, slow, and not yet touching the finish.
    cue_ = 0;
    float gap = 0.0f;
    if (driving && bay && share_ >= kCueShare && std::abs(controller->speed()) < kCueSpeed) {
        const ParkingBay::Reach reach = bay->ReachOf(vehicle->transform(), footprint_);
        cue_ = reach.ahead;
        gap = reach.distance;
    }
    SetActive(Cue, cue_ != 0);
    if (cue_ != 0) {
        SetText(CueText, cue_ > 0 ? "Pull forward" : "Back up");
        char text[32];
        std::snprintf(text, sizeof text, "%.1f m", double(gap));
        SetText(CueDistance, text);
    }

    // The hint stays up for kHintSeconds of level time on view: a full-screen ad over the
    // level's first seconds (the one the level button offers) does not use them up.
    const auto* fullScreen = engine().Find<engine::FullScreenAds>();
    const bool covered = fullScreen && fullScreen->IsShowing();
    const bool hintUp = info && !panelUp && hintShown_ < kHintSeconds;
    if (hintUp && !covered)
        hintShown_ += double(engine().time().deltaTime());
    SetActive(HintBanner, hintUp);

    const bool wasShown = Shown(Marker);
    markerShown_ = false;
    const bool looked = sightLooked_;
    sightLooked_ = false;
    sinceSight_ += engine().time().scaledDeltaNanos();
    if (driving && bay && vehicle && share_ < kCueShare)  // in the bay: no need
        UpdateMarker(bay->WorldCentre(), *vehicle, looked);
    FadeMarker(wasShown, hintUp);
}

void BayGuide::FadeMarker(bool wasShown, bool hintUp) {
    // Over the hint's band while the hint is up: the marker steps back.
    bool overHint = false;
    if (markerShown_ && hintUp && HintBanner)
        if (const auto* band = HintBanner->GetComponent<engine::UiRect>()) {
            const engine::PixelRect b = band->ScreenRect();
            overHint = markerAt_.x + kMarkerHalf > b.min.x && markerAt_.x - kMarkerHalf < b.max.x &&
                       markerAt_.y + kMarkerHalf > b.min.y && markerAt_.y - kMarkerHalf < b.max.y;
        }
    if (!markerShown_) {
        markerFade_ = 1.0f;
    } else {
        // A marker that appears over the band starts out of sight rather than flashing.
        if (!wasShown)
            markerFade_ = overHint ? 0.0f : 1.0f;
        const float step = float(engine().time().deltaTime()) / kMarkerFadeSeconds;
        markerFade_ = std::clamp(markerFade_ + (overHint ? -step : step), 0.0f, 1.0f);
    }
    const bool visible = markerShown_ && markerFade_ > 0.0f;
    SetActive(Marker, visible);
    if (!visible)
        return;
    auto fade = [this](engine::Color c) {
        c.a = markerFade_;
        return c;
    };
    if (MarkerArrow)
        MarkerArrow->color = fade(MarkerArrow->color);
    if (MarkerLetter)
        MarkerLetter->color = fade(MarkerLetter->color);
    if (MarkerDistance)
        MarkerDistance->color = fade(MarkerDistance->color);
}

engine::PixelRect BayGuide::MarkerArea() const {
    const engine::Vec2 screen = engine::DesignScreen::Of(engine()).Size();
    const engine::Vec2 min(markerInsets.left, markerInsets.top);
    const engine::Vec2 max(screen.x - markerInsets.right, screen.y - markerInsets.bottom);
    return engine::PixelRect::FromCorners(min, glm::max(min, max));
}

void BayGuide::UpdateMarker(const engine::Vec3& bayCentre, const engine::GameObject& vehicle,
                            bool lookedLastFrame) {
    const engine::PixelRect markerArea = MarkerArea();
    const engine::Camera* camera = engine::Camera::Main(engine().world());
    if (!camera || !Marker)
        return;
    const engine::Vec3 point = bayCentre + engine::Vec3(0, kMarkerAbove, 0);
    const engine::Vec3 p = camera->WorldToViewportPoint(point);
    const bool inFront = p.z > camera->nearClipPlane;
    const engine::Vec2 view = camera->viewSize();
    const engine::WindowFit fit(view);
    // The bay's point on the design screen (mirrored when behind the camera).
    const engine::Vec2 onScreen = fit.ToDesign({p.x * view.x, (1.0f - p.y) * view.y});
    engine::Vec2 at;  // where the marker's centre goes, design px
    int direction = 0;
    if (inFront && markerArea.Contains(onScreen)) {
        // In the clear part of the view: the glowing target shows itself, unless
        // something stands between (the parked cars of a row, a deck above). Then a pin
        // stands over the bay.
        auto* physics = engine().Find<engine::PhysicsWorld>();
        const engine::Vec3 eye = camera->transform().position();
        const engine::Vec3 toPoint = point - eye;
        const float distance = glm::length(toPoint);
        // The player's own car counts too: a tall body (the van's) hides a bay ahead of it
        // from the chase camera. Looked along kSightHz times a second while the bay stays
        // in the clear part of the view (and at once when it comes into it).
        if (!lookedLastFrame || sinceSight_ >= kSightNanos) {
            sinceSight_ = 0;
            sightHidden_ =
                physics && distance > 0.1f &&
                physics->Raycast(eye, toPoint, distance - 0.05f, engine::PhysicsWorld::kAllLayers);
        }
        sightLooked_ = true;
        if (!sightHidden_)
            return;
        direction = kArrowCount / 4;  // pointing down at the bay
        at = onScreen - engine::Vec2(0.0f, kMarkerHalf * 0.97f);
        at.y = std::max(at.y, markerArea.min.y);
    } else {
        // Out of the view, or under the controls: on the clear area's edge, pointing the
        // way from the view's centre to the bay (behind the camera the projection is
        // mirrored through the view's centre).
        const engine::Vec2 from =
            glm::clamp(fit.ToDesign(view * 0.5f), markerArea.min, markerArea.max);
        engine::Vec2 d = onScreen - fit.ToDesign(view * 0.5f);
        if (!inFront)
            d = -d;
        if (glm::length(d) < 1e-3f)
            d = {0.0f, 1.0f};
        // From the view's centre along d to the area's edge.
        float reach = 1e9f;
        if (d.x != 0.0f)
            reach =
                std::min(reach, ((d.x > 0 ? markerArea.max.x : markerArea.min.x) - from.x) / d.x);
        if (d.y != 0.0f)
            reach =
                std::min(reach, ((d.y > 0 ? markerArea.max.y : markerArea.min.y) - from.y) / d.y);
        at = from + d * std::clamp(reach, 0.0f, 1.0f);
        float angle = std::atan2(d.y, d.x);  // clockwise from screen right (y down)
        if (angle < 0.0f)
            angle += 2.0f * kPi;
        direction = int(std::lround(angle / (2.0f * kPi) * float(kArrowCount))) % kArrowCount;
    }
    if (auto* rect = Marker->GetComponent<engine::UiRect>())
        rect->anchoredPosition = at;
    markerAt_ = at;
    if (MarkerArrow) {
        const std::string& sprite = ArrowSprites[std::size_t(direction)];
        if (MarkerArrow->sprite != sprite)
            MarkerArrow->sprite = sprite;
    }
    // Formatted only when the whole metres change.
    const int metres = int(std::lround(glm::length(bayCentre - vehicle.transform().position())));
    if (MarkerDistance && metres != markerMetres_) {
        char text[32];
        std::snprintf(text, sizeof text, "%d m", metres);
        SetText(MarkerDistance, text);
        markerMetres_ = metres;
    }
    markerShown_ = true;
}

}  // namespace game
