#pragma once
// The one full-screen ad on show, across both SDKs (a display interstitial, a rewarded
// display ad, a video placement), and how it is answered: by the player in the window (the
// close X, the skip control, a video running to its end) or by the automation console
// (`ad close|earn|finish|skip|fail`).
//
// One at a time: an SDK's Show asks Begin() for the screen and fails when another ad holds
// it (interstitial: ignored and logged; rewarded: OnAdFailedToShow; video: OnVideoAdError
// then OnVideoAdFinish(Failed)). The screen is held from the Show call on, so IsShowing()
// is true before the SDK's OnAdOpening / OnVideoAdStart arrive.
//
// An answer frees the screen at once, inside the call, and the SDK reports it in its next
// frame hook (OnAdClosed, OnUserEarnedReward then OnAdClosed, OnVideoAdFinish). What fits
// what:
//   Close()   an interstitial, or a rewarded display ad without its reward
//   Earn()    a rewarded display ad: the reward is earned, then the ad closes
//   Finish() / Skip() / Fail()   a video placement ends with that ShowResult
// Each returns an error text when nothing it fits is on show, and then changes nothing.
//
// Time runs on the real clock from the Show call. With autoFinish on (the windowed game
// sets it), a video that reaches its end finishes by itself in this module's BeginFrame: a
// video placement with Finished, a rewarded display ad with its reward earned. Headless
// runs leave it off, and the ad waits for the console. Stills (interstitials) never end by
// themselves. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {

class Engine;

enum class FullScreenKind { None, Interstitial, Rewarded, Video };
// "none", "interstitial", "rewarded", "video" (console answers).
std::string_view FullScreenKindName(FullScreenKind kind);

// How a show ended, as handed to the SDK that owns it.
enum class FullScreenOutcome { Closed, Earned, Finished, Skipped, Failed };

// What a point of the design screen hits (HitTest).
enum class AdControl {
    None,      // no ad there: the click is the game's
    Close,     // the close X of a full-screen still
    Skip,      // the skip control of a full-screen video (once it is offered)
    Creative,  // anywhere else while a full-screen ad shows: swallowed
    Banner,    // a banner view's creative on screen: swallowed
};

// What an SDK puts on the screen (Begin).
struct FullScreenShow {
    FullScreenKind kind = FullScreenKind::Interstitial;  // never None
    std::string name;                                    // the ad unit id or the placement id
    double durationSeconds = 0.0;      // real s of video; 0: a still that waits for its close
    double skipAfterSeconds = -1.0;    // real s after which skip is offered; < 0: never
    bool closeControl = false;         // shows the close X (stills)
    bool rewarded = false;             // tells the player a reward waits at the end
    bool testMode = false;             // marks the creative "Test ad"
    std::shared_ptr<LifeToken> owner;  // the ad (or SDK) on show; once gone the screen is free
    std::function<void(FullScreenOutcome)> end;  // called once, by the answer
};

class FullScreenAds : public EngineModule {
  public:
    explicit FullScreenAds(Engine& engine) : engine_(engine) {}
    FullScreenAds(const FullScreenAds&) = delete;
    FullScreenAds& operator=(const FullScreenAds&) = delete;

    // The engine's coordinator: provided and added as a module on the first call (the SDKs'
    // Install call it, so it runs its frame hook before theirs), found on later ones.
    static FullScreenAds& Install(Engine& engine);

    bool IsShowing() const { return current() != nullptr; }
    FullScreenKind showingKind() const;
    // The ad on show, or null.
    const FullScreenShow* current() const;
    // Real seconds since the ad on show began; 0 when none.
    double elapsedSeconds() const;
    // How far a video is, 0..1; 0 for stills and when none shows.
    double progress() const;
    // The skip control is on offer now.
    bool skipOffered() const;
    // While a full-screen ad shows, the game's UI takes no clicks.
    bool BlocksGameInput() const { return IsShowing(); }

    // --- answers (see the top)
    std::optional<std::string> Close();
    std::optional<std::string> Earn();
    std::optional<std::string> Finish();
    std::optional<std::string> Skip();
    std::optional<std::string> Fail();

    // Videos finish by themselves at their end. Default off (headless); the window sets it.
    bool autoFinish() const { return autoFinish_; }
    void SetAutoFinish(bool on) { autoFinish_ = on; }

    // What the player would touch at `designPoint` (design px; NaN hits nothing).
    AdControl HitTest(Vec2 designPoint) const;
    // Routes a click: Close → Close(); Skip → the video skips (a rewarded display ad closes
    // without its reward); Creative and Banner are swallowed. True when an ad took the
    // click, false when it belongs to the game's UI.
    bool ClickAt(Vec2 designPoint);

    // --- SDK use
    // Takes the screen for `show` from now on; false (and nothing changes) when it is taken.
    bool Begin(FullScreenShow show);
    // Frees the screen without an answer when `owner`'s ad holds it (an ad destroyed while
    // on show); otherwise nothing.
    void Release(const LifeToken& owner);

    // Auto-finish (see the top).
    void BeginFrame() override;

  private:
    std::optional<std::string> End(FullScreenOutcome outcome);

    Engine& engine_;                      // whose real clock the shows follow
    std::optional<FullScreenShow> show_;  // the ad on show (see current(): its owner lives)
    int64_t startNanos_ = 0;              // real clock at Begin, ns
    bool autoFinish_ = false;             // default off
};

}  // namespace engine
