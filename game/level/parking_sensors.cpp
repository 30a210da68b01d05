/*
 * Finds the gaps in front of and behind the player's car by casting rays, and turns them into HUD
 * arcs and beeps. OnLateUpdate drives it all: it refreshes the gaps when enough game time has
 * passed, then hands them to Sound and ShowArcs, which read the stored values and cast nothing
 * themselves. The car's box must be measured before its gaps, since the ray origins are built from
 * it. The on/off setting is kept in the progress store and gates measuring, sound and display
 * alike.
 */
#include "game/level/parking_sensors.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/camera/driving_view.h"
#include "game/camera/vehicle_bounds.h"
#include "game/progress/progress_store.h"

namespace game {
namespace {

using engine::Vec3;

// How far inside the bumper the rays start, metres: something touching it is still seen.
constexpr float kInset = 0.05f;

}  // namespace

void ParkingSensors::OnCreate() {
    SceneControllers::Set(*this);
}

void ParkingSensors::OnStart() {
    const ProgressStore store = ProgressStore::Of(*this);
    // A key that was never written counts as on, so only a stored 0 switches the sensors off.
    on_ = !store.HasKey(kSensorsKey) || store.GetInt(kSensorsKey) != 0;
    ShowSetting();
    if (Display)
        Display->SetActive(false);
}

// Stores the choice at once, but the gaps, the tone and the arcs follow only at the next
// OnLateUpdate.
void ParkingSensors::SetOn(bool on) {
    on_ = on;
    ProgressStore::Of(*this).SetInt(kSensorsKey, on ? 1 : 0);
    ShowSetting();
}

void ParkingSensors::ShowSetting() {
    if (SettingCaption)
        SettingCaption->text = on_ ? "Sensors: on" : "Sensors: off";
}

// The car is remembered even when it has no bounds, so the lookup is not repeated every frame; the
// bounds held so far then stay in use.
void ParkingSensors::Measure(engine::VehicleController& car) {
    measured_ = engine::Ref<engine::VehicleController>(&car);
    Vec3 lo, hi;
    if (VehicleBounds(car.gameObject(), lo, hi)) {
        boundsMin_ = lo;
        boundsMax_ = hi;
    }
}

// Returns the shortest distance from one bumper to an obstacle, or nothing when there is no
// physics world or no ray hits. It relies on the bounds Measure stored, so `car` has to be the car
// measured last.
std::optional<float> ParkingSensors::Gap(const engine::VehicleController& car,
                                         bool frontBumper) const {
    auto* physics = engine().Find<engine::PhysicsWorld>();
    if (!physics)
        return std::nullopt;
    const engine::Transform& t = car.transform();
    const float halfWidth = (boundsMax_.x - boundsMin_.x) * 0.5f;
    const float midX = (boundsMax_.x + boundsMin_.x) * 0.5f;
    const float y = boundsMin_.y + (boundsMax_.y - boundsMin_.y) * bumperHeight;
    const float z = frontBumper ? boundsMax_.z - kInset : boundsMin_.z + kInset;
    const float ahead = frontBumper ? 1.0f : -1.0f;
    const int rays = std::max(raysPerBumper, 1);
    // The rays start inside the bumper, so they run longer by the same amount: with range 2 they
    // are 2.05 long, and a hit at the very end is a gap of 2.
    const float reach = range + kInset;
    // Ray i of the fan, from `origin` along `direction`; false for one that points up or down.
    auto fanRay = [&](int i, Vec3& origin, Vec3& direction) {
        // −1 (left end) .. +1 (right end) across the bumper.
        const float across = rays == 1 ? 0.0f : 2.0f * float(i) / float(rays - 1) - 1.0f;
        // `ahead` is applied here and again to the sine below, so it cancels sideways and the rear
        // fan also opens outwards. For the rear's right end at 25 degrees the direction is about
        // (0.42, 0, -0.91).
        const float turn = glm::radians(fanDegrees) * across * ahead;
        const Vec3 local(midX + across * halfWidth * 0.85f, y, z);
        const Vec3 dir(std::sin(turn) * ahead, 0.0f, std::cos(turn) * ahead);
        // Level with the ground, whatever the body's pitch.
        Vec3 world = t.TransformDirection(dir);
        // Dropping the height can leave almost nothing when the car stands on its nose or tail;
        // such a ray is skipped, because normalizing it would divide by nearly zero.
        world.y = 0.0f;
        if (glm::length(world) < 1e-4f)
            return false;
        origin = t.position() + t.rotation() * local;
        direction = glm::normalize(world);
        return true;
    };
    // The box round the whole fan first: with nothing in it (open ground round the bumper)
    // no ray can hit, and none is cast.
    std::optional<Vec3> boxMin, boxMax;
    for (int i = 0; i < rays; ++i) {
        Vec3 origin, direction;
        if (!fanRay(i, origin, direction))
            continue;
        const Vec3 end = origin + direction * reach;
        // The first usable ray seeds the box with its own origin, so the box stays empty only if
        // every ray was skipped.
        boxMin = glm::min(boxMin.value_or(origin), glm::min(origin, end));
        boxMax = glm::max(boxMax.value_or(origin), glm::max(origin, end));
    }
    std::optional<float> nearest;
    if (!boxMin || !physics->AnyBoundsIn(*boxMin, *boxMax, obstacleLayers))
        return nearest;
    for (int i = 0; i < rays; ++i) {
        Vec3 origin, direction;
        engine::RaycastHit hit;
        if (fanRay(i, origin, direction) &&
            physics->Raycast(origin, direction, hit, reach, obstacleLayers)) {
            // Takes the inset off again, so gaps count from the bumper; a hit at 0.03, within the
            // inset, becomes 0 and not a negative gap.
            const float gap = std::max(hit.distance - kInset, 0.0f);
            if (!nearest || gap < *nearest)
                nearest = gap;
        }
    }
    return nearest;
}

void ParkingSensors::ShowArcs() {
    const engine::Color lit[3] = {red, amber, green};
    const float below[3] = {kRedBelow, kAmberBelow, range};
    for (int end = 0; end < 2; ++end) {
        const std::optional<float> gap = end == 0 ? front_ : rear_;
        auto& arcs = end == 0 ? FrontArcs : RearArcs;
        for (int k = 0; k < 3; ++k) {
            // The thresholds nest, so a nearer obstacle lights more arcs: with the default range a
            // gap of 0.7 lights amber and green, and 0.4 lights all three. A missing gap leaves
            // its whole side dark.
            const bool on = gap && *gap < below[k];
            for (auto& part : arcs[std::size_t(k)])
                if (part)
                    part->color = on ? lit[k] : dark;
        }
    }
}

void ParkingSensors::Silence() {
    beepHz_ = 0.0f;
    continuous_ = false;
    // A full phase makes the next beep start in the first frame something is in range again.
    phase_ = 1.0f;
    if (toneOn_ && Beeper)
        Beeper->Stop();
    toneOn_ = false;
}

// Picks the gap on the side the car is heading for and updates the rate, then either holds the
// tone or advances the beep cycle. The rate and the continuous flag are set whether or not the
// player has sound on.
void ParkingSensors::Sound(bool driving, float dt) {
    engine::VehicleController* car = Views ? Views->vehicle() : nullptr;
    if (!driving || !car || std::fabs(car->speed()) >= activeBelow) {
        Silence();
        return;
    }
    const bool reversing = car->currentGear() < 0 && !car->neutral();
    const std::optional<float> gap = reversing ? rear_ : front_;
    if (!gap) {
        Silence();
        return;
    }
    continuous_ = *gap < continuousBelow;
    // 0 at the tone's threshold and 1 at full range. With the defaults a gap of 1.15 gives 0.5,
    // hence 8 - 6.5 * 0.5 = 4.75 beeps a second. The lower limit on the divisor covers a range set
    // no larger than the threshold.
    const float t =
        std::clamp((*gap - continuousBelow) / std::max(range - continuousBelow, 1e-3f), 0.0f, 1.0f);
    beepHz_ = continuous_ ? fastestHz : fastestHz + (slowestHz - fastestHz) * t;
    const bool audible = ProgressStore::Of(*this).GetInt(ProgressStore::kSound) == 1 && Beeper;
    if (continuous_) {
        // The loop is started once and left to run; playing it again each frame would restart it.
        // It counts as one beep.
        if (!toneOn_ && audible) {
            Beeper->clip = Tone;
            Beeper->loop = true;
            Beeper->Play();
            toneOn_ = true;
            ++beeps_;
        }
        if (toneOn_ && !audible) {
            Beeper->Stop();
            toneOn_ = false;
        }
        phase_ = 1.0f;  // beeping again starts with a beep
        return;
    }
    if (toneOn_) {
        Beeper->Stop();
        toneOn_ = false;
    }
    // The phase gathers fractions of a cycle, so a changing rate alters the pace without
    // restarting the cycle. At 8 beeps a second and 60 frames a second it grows by about 0.13 a
    // frame, a beep every seven or eight frames.
    phase_ += dt * beepHz_;
    if (phase_ >= 1.0f) {
        // Keeping the remainder holds the average rate steady; a frame long enough for several
        // cycles still gives one beep.
        phase_ = std::fmod(phase_, 1.0f);
        if (audible) {
            Beeper->clip = Beep;
            Beeper->loop = false;
            Beeper->Play();
            ++beeps_;
        }
    }
}

void ParkingSensors::OnLateUpdate() {
    engine::VehicleController* car = Views ? Views->vehicle() : nullptr;
    // A car can only have come from Views, so testing `car` first also guards the uses of Views
    // that follow.
    const bool screen = car && Views->DrivingCamera && Views->DrivingCamera->activeInHierarchy() &&
                        car->engineRunning() && !(PausePanel && PausePanel->activeInHierarchy());
    const int64_t dtNanos = engine().time().scaledDeltaNanos();
    if (!on_ || !car) {
        front_.reset();
        rear_.reset();
        sinceMeasured_ = kMeasureNanos;  // measured at once when switched on
    } else {
        sinceMeasured_ += dtNanos;
        if (measured_.get() != car) {
            Measure(*car);
            sinceMeasured_ = kMeasureNanos;
        }
        // The interval is 50 ms. The counter restarts from zero instead of carrying the excess, so
        // frames of 40 ms measure every 80 ms.
        if (sinceMeasured_ >= kMeasureNanos) {
            sinceMeasured_ = 0;
            front_ = Gap(*car, true);
            rear_ = Gap(*car, false);
        }
    }
    const float dt = float(dtNanos) / float(engine::Time::kNanosPerSecond);
    Sound(on_ && screen, dt);
    // Display and arcs use the gaps as just refreshed, and both go as soon as neither side has
    // one.
    const bool show = on_ && screen && (front_ || rear_);
    if (Display && Display->activeSelf() != show)
        Display->SetActive(show);
    if (show)
        ShowArcs();
}

}  // namespace game
