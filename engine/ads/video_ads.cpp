/*
 * Drives each placement through loading, ready and showing, and tells listeners about it by queued
 * calls. StartLoad settles a load's outcome and schedules LoadReported; Show passes a ready
 * placement to the full-screen coordinator, whose end callback reaches Ended, which reports the
 * result and starts the next load. Timers and events share one dispatcher that runs in BeginFrame,
 * so no listener is called from inside Show or Initialize. Queued work carries placement ids and
 * looks them up again, because placements_ may move its elements when it grows.
 */
#include "engine/ads/video_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_event.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace engine {

namespace {

std::string PlacementSource(const std::string& id) {
    return "video placement '" + id + "'";
}

// Listeners see fewer outcomes than the coordinator has: Closed counts as Skipped and Earned as
// Finished. The return after the switch covers a value outside the listed ones.
ShowResult ResultOf(FullScreenOutcome outcome) {
    switch (outcome) {
        case FullScreenOutcome::Finished:
        case FullScreenOutcome::Earned:
            return ShowResult::Finished;
        case FullScreenOutcome::Skipped:
        case FullScreenOutcome::Closed:
            return ShowResult::Skipped;
        case FullScreenOutcome::Failed:
            return ShowResult::Failed;
    }
    return ShowResult::Failed;
}

}  // namespace

// The queued call keeps `what` as a bare pointer, so it must outlive the event, as string literals
// do. `source` and `call` are moved in and therefore must own what they use: callers capture ids
// and messages by value.
template <class F>
void VideoAds::Notify(const char* what, std::string source, F call) {
    dispatcher_.Post(
        token_, what, [this, what, source = std::move(source), call = std::move(call)] {
            // Handlers may add or remove listeners, which would invalidate iterators into
            // listeners_, so the loop walks a copy. A listener added during this event is first
            // called for the next one.
            const std::vector<VideoAdsListener*> snapshot = listeners_;
            for (VideoAdsListener* listener : snapshot) {
                // One removed by an earlier listener of this very event is not called.
                if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
                    continue;
                CallAdHandler(what, source, [&] { call(*listener); });
            }
        });
}

VideoAds::VideoAds(Engine& engine) : engine_(engine), fullScreen_(FullScreenAds::Install(engine)) {}

VideoAds::~VideoAds() {
    // A video on show leaves the screen: the coordinator sees its owner gone.
    token_->alive = false;
}

VideoAds& VideoAds::Install(Engine& engine) {
    SPOTON_ASSERT(engine.Find<VideoAds>() == nullptr, "VideoAds is installed once");
    // Installed before VideoAds is added so that the coordinator comes first. The constructor
    // calls Install again to get its reference, so that call has to accept being repeated.
    FullScreenAds::Install(engine);
    VideoAds& ads = engine.Provide<VideoAds>(std::make_unique<VideoAds>(engine));
    engine.AddModule(ads);
    return ads;
}

void VideoAds::AddPlacement(VideoPlacement placement, bool isDefault) {
    if (Find(placement.id)) {
        Log::Warning("ads: " + PlacementSource(placement.id) + " is already booked; ignored");
        return;
    }
    placements_.push_back({std::move(placement), State::Idle});
    // Without isDefault the index stays as it was. Adding A, then B as default, then C gives 0, 1,
    // 1.
    if (isDefault)
        defaultIndex_ = placements_.size() - 1;
    if (initialized_)
        StartLoad(placements_.back());
}

const std::string& VideoAds::defaultPlacement() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string kNone;
    return placements_.empty() ? kNone : placements_[defaultIndex_].config.id;
}

std::vector<std::string> VideoAds::placementIds() const {
    std::vector<std::string> ids;
    for (const Placement& p : placements_)
        ids.push_back(p.config.id);
    return ids;
}

void VideoAds::Initialize(std::string gameId, bool testMode) {
    if (initialized_) {
        Log::Warning("ads: video ads are already initialized with game id '" + gameId_ +
                     "'; Initialize ignored");
        return;
    }
    // A refused id leaves initialized_ false, so Initialize may be called again with a proper one.
    if (gameId.empty()) {
        Log::Error("ads: video ads cannot start without a game id");
        const std::string message = "Invalid game id";
        Notify("OnVideoAdError", "video ads",
               [message](VideoAdsListener& l) { l.OnVideoAdError(message); });
        return;
    }
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initialized_ = true;
    for (Placement& p : placements_)
        StartLoad(p);
}

void VideoAds::AddListener(VideoAdsListener* listener) {
    SPOTON_ASSERT(listener != nullptr, "a video ads listener must not be null");
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void VideoAds::RemoveListener(VideoAdsListener* listener) {
    std::erase(listeners_, listener);
}

bool VideoAds::IsReady() const {
    return IsReady(defaultPlacement());
}

bool VideoAds::IsReady(std::string_view placementId) const {
    const Placement* p = Find(placementId);
    return initialized_ && p && p->state == State::Ready && IsNetworkReachable();
}

void VideoAds::Show() {
    if (placements_.empty())
        return FailShow("", "No placements are booked");
    Show(defaultPlacement());
}

// The checks run in a fixed order and the first that fails gives the message: with the network
// down, a placement that is also still loading reports the network. Each failure goes through
// FailShow, which keeps the promise of one finish per Show.
void VideoAds::Show(std::string_view placementId) {
    const std::string id(placementId);
    if (!initialized_)
        return FailShow(id, "Video ads are not initialized");
    Placement* p = Find(id);
    if (!p)
        return FailShow(id, "Unknown placement " + id);
    if (!IsNetworkReachable())
        return FailShow(id, "No network connection");
    if (fullScreen_.IsShowing())
        return FailShow(id, "Another full-screen ad is showing");
    if (p->state != State::Ready)
        return FailShow(id, "Placement " + id + " is not ready");
    FullScreenShow show;
    show.kind = FullScreenKind::Video;
    show.name = id;
    show.durationSeconds = p->config.durationSeconds;
    show.skipAfterSeconds = p->config.skipAfterSeconds;
    show.rewarded = p->config.rewarded;
    show.testMode = testMode_;
    show.owner = token_;
    // Captures the id rather than `p`: AddPlacement may reallocate placements_ while the video
    // runs and leave the pointer dangling.
    show.end = [this, id](FullScreenOutcome outcome) { Ended(id, outcome); };
    const bool began = fullScreen_.Begin(std::move(show));
    SPOTON_ASSERT(began, "the screen was checked free");
    p->state = State::Showing;
    showing_ = id;
    Notify("OnVideoAdStart", PlacementSource(id),
           [id](VideoAdsListener& l) { l.OnVideoAdStart(id); });
}

void VideoAds::SetLoadLatency(double seconds) {
    // NaN, infinities and negatives become 0, which keeps the rounding to nanoseconds in StartLoad
    // away from values it cannot convert.
    loadLatencySeconds_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

bool VideoAds::IsNetworkReachable() const {
    const auto* device = engine_.Find<Device>();
    return device == nullptr || device->IsNetworkReachable();
}

VideoPlacementState VideoAds::DescribeState(std::string_view placementId) const {
    VideoPlacementState state;
    state.known = Find(placementId) != nullptr;
    state.ready = IsReady(placementId);
    // showing_ is empty when nothing plays, so without the first test an empty placement id would
    // count as showing.
    state.showing = !showing_.empty() && showing_ == placementId;
    return state;
}

void VideoAds::BeginFrame() {
    // Failed loads restart only when neither known cause of failure holds. Otherwise a placement
    // would fail again and raise OnVideoAdError over and over while the network is down.
    if (initialized_ && fill_ && IsNetworkReachable())
        for (Placement& p : placements_)
            if (p.state == State::Failed)
                StartLoad(p);
    dispatcher_.RunFrame(AdDispatcher::RealNanos(engine_.time()));
}

VideoAds::Placement* VideoAds::Find(std::string_view id) {
    for (Placement& p : placements_)
        if (p.config.id == id)
            return &p;
    return nullptr;
}

const VideoAds::Placement* VideoAds::Find(std::string_view id) const {
    return const_cast<VideoAds*>(this)->Find(id);
}

void VideoAds::StartLoad(Placement& placement) {
    placement.state = State::Loading;
    // The outcome is fixed here and travels with the timer, so a network lost during the latency
    // does not fail this load; IsReady and Show test the network for themselves.
    std::optional<std::string> error;
    if (!IsNetworkReachable())
        error = "No network connection";
    else if (!fill_)
        error = "No fill for placement " + placement.config.id;
    // The due time is in real nanoseconds, the same clock BeginFrame passes to RunFrame. A latency
    // of 0.5 s adds 500,000,000.
    const int64_t due = AdDispatcher::RealNanos(engine_.time()) +
                        std::llround(loadLatencySeconds_ * double(Time::kNanosPerSecond));
    dispatcher_.Schedule(due, token_, [this, id = placement.config.id, error = std::move(error)] {
        LoadReported(id, error);
    });
}

void VideoAds::LoadReported(const std::string& id, const std::optional<std::string>& error) {
    Placement* p = Find(id);
    // Only a placement still waiting for a load takes the report; in any other state it is
    // dropped.
    if (!p || p->state != State::Loading)
        return;
    if (error) {
        p->state = State::Failed;
        Log::Info("ads: " + PlacementSource(id) + " failed to load: " + *error);
        Notify("OnVideoAdError", PlacementSource(id),
               [message = *error](VideoAdsListener& l) { l.OnVideoAdError(message); });
        return;
    }
    p->state = State::Ready;
    Notify("OnVideoAdReady", PlacementSource(id),
           [id](VideoAdsListener& l) { l.OnVideoAdReady(id); });
}

// Queues the error before the finish, so listeners learn the reason first. An empty id, from
// Show() with nothing booked, is passed on as it is.
void VideoAds::FailShow(const std::string& id, const std::string& message) {
    Log::Warning("ads: " + PlacementSource(id) + " cannot show: " + message);
    Notify("OnVideoAdError", PlacementSource(id),
           [message](VideoAdsListener& l) { l.OnVideoAdError(message); });
    Notify("OnVideoAdFinish", PlacementSource(id),
           [id](VideoAdsListener& l) { l.OnVideoAdFinish(id, ShowResult::Failed); });
}

void VideoAds::Ended(const std::string& id, FullScreenOutcome outcome) {
    const ShowResult result = ResultOf(outcome);
    // Cleared before the finish is queued, so a listener that asks during OnVideoAdFinish no
    // longer finds this video showing.
    showing_.clear();
    Notify("OnVideoAdFinish", PlacementSource(id),
           [id, result](VideoAdsListener& l) { l.OnVideoAdFinish(id, result); });
    if (Placement* p = Find(id))
        StartLoad(*p);  // ready again after the latency
}

}  // namespace engine
