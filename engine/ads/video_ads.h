#pragma once
// The video-ad network, as a local stand-in: named placements (video_placement.h) that get
// ready, show a full-screen video and report how it ended, with fill, load latency and
// network reachability simulated. Provided as an engine service and module (Install).
//
// Readiness. Initialize(gameId, testMode) starts a load for every placement (and so does
// AddPlacement once initialized). A load settles its outcome when it starts, from the
// network (the engine's Device service; none counts as reachable) and the fill switch, and
// reports after loadLatency() seconds of REAL time:
//   fill and network   the placement is ready, then OnVideoAdReady(placement)
//   network down       OnVideoAdError("No network connection")
//   fill off           OnVideoAdError("No fill for placement <id>")
// A placement whose load failed loads again by itself once the network is up and fill is
// on (checked every frame). IsReady(placement) is true while it is ready and the network
// is up; IsReady() asks about the default placement.
//
// Showing. Show(placement) puts the video on screen (full_screen_ads.h; OnVideoAdStart in
// the next frame) when it is ready, the network is up and no other full-screen ad is on
// show. Otherwise OnVideoAdError(why) then OnVideoAdFinish(placement, Failed): every Show()
// ends in exactly one finish. The video ends when the player watches it to the end, skips
// or it fails (FullScreenAds Finish/Skip/Fail: the console, or the window), then
// OnVideoAdFinish(placement, result), and the placement loads again at once (ready again
// after the latency).
//
// Events are queued and delivered in this module's BeginFrame (ad_dispatcher.h), in order;
// listeners may call back in; a throwing listener is caught and logged. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_dispatcher.h"
#include "engine/ads/video_ads_listener.h"
#include "engine/ads/video_placement.h"
#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"

namespace engine {

class Engine;
class FullScreenAds;
enum class FullScreenOutcome;

// A placement as the console's `ads` command reports it.
struct VideoPlacementState {
    bool known = false;    // the placement was added. Default false.
    bool ready = false;    // IsReady(placement). Default false.
    bool showing = false;  // its video is on screen now. Default false.
};

class VideoAds : public EngineModule {
  public:
    // Real seconds from the start of a load to its report, by default.
    static constexpr double kDefaultLoadLatencySeconds = 0.5;

    explicit VideoAds(Engine& engine);
    ~VideoAds() override;
    VideoAds(const VideoAds&) = delete;
    VideoAds& operator=(const VideoAds&) = delete;

    // Provides the service to `engine` (which keeps it) and adds it as a module, after the
    // full-screen coordinator (FullScreenAds::Install). Once per engine.
    static VideoAds& Install(Engine& engine);

    // Books a placement. The first one added is the default unless a later one is added
    // with `isDefault`. An id already booked is ignored and logged.
    void AddPlacement(VideoPlacement placement, bool isDefault = false);
    // The default placement's id; empty when none is booked.
    const std::string& defaultPlacement() const;
    // Booked placement ids, in the order added.
    std::vector<std::string> placementIds() const;

    // Starts the network (see the top). A second call is ignored and logged; an empty
    // `gameId` is refused with OnVideoAdError("Invalid game id").
    void Initialize(std::string gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    // Test mode marks every video "Test ad". Default off.
    bool testMode() const { return testMode_; }

    // Listeners are called in the order added; adding one twice adds it once. A listener
    // removes itself before it goes away. Removing one that is not there does nothing.
    void AddListener(VideoAdsListener* listener);
    void RemoveListener(VideoAdsListener* listener);

    bool IsReady() const;
    bool IsReady(std::string_view placementId) const;
    void Show();
    void Show(std::string_view placementId);
    // The placement whose video is on screen; empty when none.
    const std::string& showingPlacement() const { return showing_; }

    // Whether loads find a video. Default on. The console's `ads fill video on|off`.
    bool fill() const { return fill_; }
    void SetFill(bool fill) { fill_ = fill; }
    // Real seconds from the start of a load to its report; default 0.5. Negative or
    // non-finite values give 0. Loads already under way keep their time.
    double loadLatency() const { return loadLatencySeconds_; }
    void SetLoadLatency(double seconds);

    bool IsNetworkReachable() const;

    VideoPlacementState DescribeState(std::string_view placementId) const;

    // Restarts failed loads when they can succeed, then delivers the due load reports and
    // the queued events (see the top).
    void BeginFrame() override;

  private:
    enum class State {
        Idle,     // not initialized yet
        Loading,  // a load is under way
        Ready,    // a video is ready
        Failed,   // the last load failed; retried when fill and network allow
        Showing,  // its video is on screen
    };
    struct Placement {
        VideoPlacement config;  // as booked
        State state = State::Idle;
    };
    Placement* Find(std::string_view id);
    const Placement* Find(std::string_view id) const;
    void StartLoad(Placement& placement);
    void LoadReported(const std::string& id, const std::optional<std::string>& error);
    void FailShow(const std::string& id, const std::string& message);
    void Ended(const std::string& id, FullScreenOutcome outcome);
    // Queues a call to every listener (each still listening when it is delivered).
    template <class F>
    void Notify(const char* what, std::string source, F call);

    Engine& engine_;             // its clock and its Device service
    FullScreenAds& fullScreen_;  // the screen shared with the display ads
    AdDispatcher dispatcher_;    // load timers and queued events
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();  // dies with this
    std::vector<Placement> placements_;                                 // in the order added
    std::size_t defaultIndex_ = 0;              // into placements_ (when not empty)
    std::vector<VideoAdsListener*> listeners_;  // in the order added
    std::string gameId_;                        // as initialized; empty before
    std::string showing_;                       // placement on screen; empty when none
    double loadLatencySeconds_ = kDefaultLoadLatencySeconds;  // real s, >= 0
    bool initialized_ = false;                                // Initialize succeeded
    bool testMode_ = false;                                   // default off
    bool fill_ = true;                                        // default on
};

}  // namespace engine
