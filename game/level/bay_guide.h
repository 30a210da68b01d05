#pragma once
// Helps the player find and fill the parking bay (a component of the driving scene's HUD):
//   - tints the level's glowing bay target: yellow while the car is not over it, green
//     once most of the car's footprint is inside (and once the finish has taken the car),
//     with a slow soft pulse;
//   - while the bay lies outside the view, a marker at the edge of the screen points to
//     it, with the distance from the car; while it is in the view but hidden (behind
//     parked cars, under a deck), the marker stands over it, pointing down;
//   - when the car stands (or creeps) in the bay short of the finish, or past it, a cue
//     says which way to move and how far;
//   - shows the level's hint for its first seconds, and puts it on the level-failed
//     panel. A marker that would cover the hint's band while the hint is up fades out
//     (over kMarkerFadeSeconds) and comes back as the hint goes: it never covers the
//     hint's words, and never moves to where it would cover the car instead.
// It reads the level and the car through GameManager::Instance(engine()) every frame, and shows
// nothing while a panel is up or after the finish has fired. Allocates nothing per frame
// (texts are formatted into fixed buffers and assigned only when they change).

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/ui/pixel_rect.h"
#include "game/level/parking_bay.h"

namespace engine {
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class LevelInfo;

class BayGuide : public engine::Component {
  public:
    // Share of the car's footprint inside the bay from which the car counts as over it.
    static constexpr float kOverShare = 0.75f;
    // The cue shows from this share on, while the car is slower than kCueSpeed (m/s).
    static constexpr float kCueShare = 0.5f;
    static constexpr float kCueSpeed = 1.5f;
    // How long the hint stays up at the start of a level, seconds of scaled time.
    static constexpr double kHintSeconds = 7.0;
    // Number of arrow pictures: picture k points at k * 360 / kArrowCount degrees,
    // clockwise from screen right.
    static constexpr int kArrowCount = 16;
    // How long the marker takes to fade out or in over the hint's band, seconds.
    static constexpr float kMarkerFadeSeconds = 0.25f;
    // Looks along the line of sight to a bay in the view (whether something hides it)
    // this many times a second of game time; the answer holds in between.
    static constexpr int kSightHz = 10;
    static constexpr int64_t kSightNanos = 1'000'000'000 / kSightHz;

    // --- set up by the scene
    engine::Color emptyColor{1.0f, 0.80f, 0.12f, 1.0f};    // the target with no car over it
    engine::Color parkedColor{0.20f, 0.95f, 0.35f, 1.0f};  // the car over it
    float targetOpacity = 0.7f;                            // middle of the pulse, 0..1
    engine::Ref<engine::GameObject> Cue;                   // the cue's backing panel
    engine::Ref<engine::Text> CueText;                     // "Pull forward" / "Back up"
    engine::Ref<engine::Text> CueDistance;
    engine::Ref<engine::GameObject> HintBanner;
    engine::Ref<engine::Text> HintTitle;  // "Level N: <title>"
    engine::Ref<engine::Text> HintText;
    engine::Ref<engine::Text> HintInFail;    // on the level-failed panel
    engine::Ref<engine::GameObject> Marker;  // the edge arrow (UiRect + Image)
    engine::Ref<engine::Image> MarkerArrow;
    engine::Ref<engine::Text> MarkerLetter;  // the "P"
    engine::Ref<engine::Text> MarkerDistance;
    std::array<std::string, kArrowCount> ArrowSprites;
    // Where the marker's centre may go on the design screen, and where a bay counts as
    // in plain sight: clear of the top row and of the driving controls, by half the
    // marker's size. A bay seen outside it (under the controls, beyond the design screen's
    // edge) is pointed to from its edge. Given as distances in from the design screen's
    // edges (design px), so the area follows the window's shape (see MarkerArea()).
    struct Insets {
        float left = 100.0f;
        float top = 255.0f;
        float right = 280.0f;
        float bottom = 515.0f;
    };
    Insets markerInsets;
    // The area on the current design screen (engine/ui/design_screen.h).
    engine::PixelRect MarkerArea() const;

    void OnUpdate() override;

    // --- what the guide worked out this frame
    float share() const { return share_; }
    bool over() const { return share_ >= kOverShare; }
    // +1 "Pull forward", -1 "Back up", 0 no cue shown.
    int cue() const { return cue_; }
    // The marker's opacity, 0..1: below 1 while it steps back from the hint's band.
    float markerOpacity() const { return markerFade_; }

  private:
    void StartLevel(LevelInfo& info);
    void UpdateMarker(const engine::Vec3& bayCentre, const engine::GameObject& vehicle,
                      bool lookedLastFrame);

    engine::Ref<LevelInfo> level_;
    float share_ = 0.0f;
    double hintShown_ = 0.0;  // s of level time the hint has been on view, not under an ad
    // The footprint of the car measured last, kept while that car lives (walking the
    // car's tree for its colliders every frame cost a quarter of a driving frame).
    engine::Ref<engine::GameObject> footprintCar_;
    ParkingBay::Footprint footprint_;
    int cue_ = 0;
    bool markerShown_ = false;
    // Where the marker's centre stood this frame (design px), and its fade (1: opaque).
    engine::Vec2 markerAt_{0.0f};
    float markerFade_ = 1.0f;
    void FadeMarker(bool wasShown, bool hintUp);
    int markerMetres_ = -1;  // the distance last written on the marker, whole metres
    // The line of sight: whether something hid the bay when last looked along, ns of game
    // time since, and whether the last frame looked (or held the answer).
    bool sightHidden_ = false;
    int64_t sinceSight_ = 0;
    bool sightLooked_ = false;
};

}  // namespace game
