#pragma once
// The parking sensors of the player's car: how far the nearest collider is ahead of the
// front bumper and behind the rear one, shown as arcs on the HUD and heard as beeps.
//
// After all updates (OnLateUpdate), kMeasureHz times a second of game time (as a car's own
// sensors do; at once for a car just come or the sensors just switched on): from each
// bumper `raysPerBumper` rays fan out level with the ground (across the bumper's width,
// the outer ones turned out by up to `fanDegrees`), at `bumperHeight` of the car's height,
// up to `range` metres; a gap is the nearest hit on `obstacleLayers` measured from the
// bumper (none: nothing in range). The car's size comes from its box (vehicle_bounds.h),
// measured once per car.
//
// The beep follows the gap the car is heading for: the rear one in reverse gear, the
// front one otherwise, and only below `activeBelow` km/h. From `range` in to
// `continuousBelow` its rate rises from `slowestHz` to `fastestHz` beeps a second; nearer
// than `continuousBelow` it turns into one continuous tone (beepHz then stays at
// `fastestHz`, continuous() true). Beeps are timed on scaled time. Heard only while the
// player has Sound on ("Sound" 1, the garage's switch), the driving screen is up (the
// driving camera shown, the car's engine running, not paused) and the sensors are on.
//
// The arcs: three in front of a small car, three behind it; the outer (green) one lights
// once the gap is under `range`, the middle (amber) under kAmberBelow, the inner (red)
// under kRedBelow. The display shows while the sensors are on, the driving screen is up
// and either gap is in range.
//
// The setting: stored under kSensorsKey (0 off; 1 or never written on), switched by the
// pause panel's button; off, nothing is measured, shown or heard.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class AudioSource;
class Image;
class Text;
class VehicleController;
}  // namespace engine

namespace game {

class DrivingView;

class ParkingSensors : public engine::Component {
  public:
    static constexpr std::string_view kSensorsKey = "ParkingSensors";
    // The arcs' thresholds, metres (the outer one lights under `range`).
    static constexpr float kAmberBelow = 1.0f;
    static constexpr float kRedBelow = 0.5f;
    // Measurements a second of game time (the gaps hold between them).
    static constexpr int kMeasureHz = 20;
    static constexpr int64_t kMeasureNanos = 1'000'000'000 / kMeasureHz;

    // The driving scene's sensors (set when created; null once the scene has ended).
    static ParkingSensors* Instance(const engine::Engine& e) {
        return SceneControllers::Get<ParkingSensors>(e);
    }

    // --- fields
    engine::Ref<DrivingView> Views;              // scene: the car and the driving camera
    engine::Ref<engine::GameObject> PausePanel;  // scene: silent while it is up
    engine::Ref<engine::AudioSource> Beeper;     // scene: the sensors' own source
    engine::ClipRef Beep;                        // scene: one short beep
    engine::ClipRef Tone;                        // scene: the continuous tone, a seamless loop
    engine::Ref<engine::GameObject> Display;     // scene: the HUD's arcs, shown while in range
    // scene: the parts of each arc, [0] inner (red) .. [2] outer (green); front then rear.
    std::array<std::vector<engine::Ref<engine::Image>>, 3> FrontArcs, RearArcs;
    engine::Ref<engine::Text> SettingCaption;  // scene: the pause panel's button caption
    uint32_t obstacleLayers = 0xFFFFFFFFu;     // scene: what the rays hit
    float range = 2.0f;                        // m from the bumper
    float continuousBelow = 0.3f;              // m
    float slowestHz = 1.5f, fastestHz = 8.0f;  // beeps a second at `range` and at the tone
    float activeBelow = 15.0f;                 // km/h
    int raysPerBumper = 5;
    float fanDegrees = 25.0f;
    float bumperHeight = 0.3f;  // share of the car's height
    // The arcs' colours: lit (inner red, middle amber, outer green) and dark.
    engine::Color red{0.95f, 0.15f, 0.12f, 1}, amber{1.0f, 0.62f, 0.08f, 1},
        green{0.25f, 0.85f, 0.35f, 1}, dark{1, 1, 1, 0.18f};

    // Metres from each bumper to the nearest collider; nothing when none is in range or the
    // sensors are off (as of the last OnLateUpdate).
    std::optional<float> front() const { return front_; }
    std::optional<float> rear() const { return rear_; }
    // Beeps a second now (0: silent), and whether the beep is one continuous tone.
    float beepHz() const { return beepHz_; }
    bool continuous() const { return continuous_; }
    // Beeps started since the scene began (for tests).
    int beeps() const { return beeps_; }
    bool on() const { return on_; }
    void SetOn(bool on);
    void ToggleOn() { SetOn(!on_); }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    void Measure(engine::VehicleController& car);
    std::optional<float> Gap(const engine::VehicleController& car, bool frontBumper) const;
    void ShowArcs();
    void Sound(bool driving, float dt);
    void Silence();
    void ShowSetting();

    bool on_ = true;
    std::optional<float> front_, rear_;
    float beepHz_ = 0.0f;
    bool continuous_ = false;
    float phase_ = 1.0f;  // of the beep cycle, 0..1; a beep starts when it reaches 1
    int beeps_ = 0;
    bool toneOn_ = false;
    int64_t sinceMeasured_ = kMeasureNanos;  // ns of game time since the gaps were measured
    engine::Ref<engine::VehicleController> measured_;
    engine::Vec3 boundsMin_{-0.9f, 0.0f, -2.1f}, boundsMax_{0.9f, 1.4f, 2.1f};
};

}  // namespace game
