/*
 * Keeps a single slot for the ad on show and reports its outcome to the owner. Begin() fills the
 * slot and stamps the start time; clicks, console answers and auto-finish all lead to End(), which
 * empties it and calls the show's end function. Queries go through current(), which treats a show
 * with a dead owner as none, so the screen counts as free even before BeginFrame() clears the
 * slot.
 */
#include "engine/ads/full_screen_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/ad_dispatcher.h"
#include "engine/ads/ad_layout.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/design_screen.h"

namespace engine {

std::string_view FullScreenKindName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::None:
            return "none";
        case FullScreenKind::Interstitial:
            return "interstitial";
        case FullScreenKind::Rewarded:
            return "rewarded";
        case FullScreenKind::Video:
            return "video";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "none";
}

FullScreenAds& FullScreenAds::Install(Engine& engine) {
    if (auto* existing = engine.Find<FullScreenAds>())
        return *existing;
    FullScreenAds& ads = engine.Provide<FullScreenAds>(std::make_unique<FullScreenAds>(engine));
    engine.AddModule(ads);
    return ads;
}

const FullScreenShow* FullScreenAds::current() const {
    // The slot may still be filled when this returns null, so code that needs a live show must ask
    // here and not test show_.
    if (!show_ || !show_->owner || !show_->owner->alive)
        return nullptr;
    return &*show_;
}

FullScreenKind FullScreenAds::showingKind() const {
    const FullScreenShow* s = current();
    return s ? s->kind : FullScreenKind::None;
}

double FullScreenAds::elapsedSeconds() const {
    if (!current())
        return 0.0;
    const int64_t now = AdDispatcher::RealNanos(engine_.time());
    return double(now - startNanos_) / double(Time::kNanosPerSecond);
}

double FullScreenAds::progress() const {
    const FullScreenShow* s = current();
    // Also keeps a still, whose duration is 0, from dividing by zero below.
    if (!s || s->durationSeconds <= 0.0)
        return 0.0;
    // 7.5 s into a 15 s video gives 0.5. With auto-finish off the clock runs past the end, and the
    // clamp holds the result at 1.
    return std::clamp(elapsedSeconds() / s->durationSeconds, 0.0, 1.0);
}

bool FullScreenAds::skipOffered() const {
    const FullScreenShow* s = current();
    // The sign test matters: with the default of -1, the time comparison alone would offer skip
    // from the first moment.
    return s && s->skipAfterSeconds >= 0.0 && elapsedSeconds() >= s->skipAfterSeconds;
}

std::optional<std::string> FullScreenAds::Close() {
    // Going by showingKind() also guards End(), which needs a filled slot: a show whose owner died
    // reads as None and returns here.
    switch (showingKind()) {
        case FullScreenKind::None:
            return "no full-screen ad is on show";
        case FullScreenKind::Video:
            return "a video ad is on show: answer it with finish, skip or fail";
        case FullScreenKind::Interstitial:
        case FullScreenKind::Rewarded:
            break;
    }
    return End(FullScreenOutcome::Closed);
}

std::optional<std::string> FullScreenAds::Earn() {
    switch (showingKind()) {
        case FullScreenKind::None:
            return "no full-screen ad is on show";
        case FullScreenKind::Interstitial:
            return "an interstitial is on show: it has no reward, answer it with close";
        case FullScreenKind::Video:
            return "a video ad is on show: answer it with finish, skip or fail";
        case FullScreenKind::Rewarded:
            break;
    }
    return End(FullScreenOutcome::Earned);
}

namespace {
// Shared check of Finish(), Skip() and Fail(). No value means a live video holds the screen and
// End() may run; otherwise the text names the answers that do fit.
std::optional<std::string> NotAVideo(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::None:
            return "no full-screen ad is on show";
        case FullScreenKind::Interstitial:
            return "an interstitial is on show: answer it with close";
        case FullScreenKind::Rewarded:
            return "a rewarded display ad is on show: answer it with close or earn";
        case FullScreenKind::Video:
            break;
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FullScreenAds::Finish() {
    if (auto error = NotAVideo(showingKind()))
        return error;
    return End(FullScreenOutcome::Finished);
}

std::optional<std::string> FullScreenAds::Skip() {
    if (auto error = NotAVideo(showingKind()))
        return error;
    return End(FullScreenOutcome::Skipped);
}

std::optional<std::string> FullScreenAds::Fail() {
    if (auto error = NotAVideo(showingKind()))
        return error;
    return End(FullScreenOutcome::Failed);
}

// Precondition: show_ holds a value, since it is dereferenced unchecked. The result is always
// empty, which lets the answer methods return it directly as their success.
std::optional<std::string> FullScreenAds::End(FullScreenOutcome outcome) {
    // The screen is free before the owner hears of it, so it may show the next ad at once.
    FullScreenShow show = std::move(*show_);
    // Moving from an optional does not empty it, hence the reset. The end function now lives in
    // the local copy, so it stays valid even if it calls Begin() and refills the slot.
    show_.reset();
    if (show.owner && show.owner->alive && show.end)
        show.end(outcome);
    return std::nullopt;
}

AdControl FullScreenAds::HitTest(Vec2 designPoint) const {
    // Controls and banners are placed from the current design size, so the point must be in the
    // same units.
    const Vec2 screen = DesignScreen::Of(engine_).Size();
    // A full-screen ad is tested first and always returns, so banners beneath it can't be hit.
    if (const FullScreenShow* s = current()) {
        if (s->closeControl && AdLayout::CloseControl(screen).Contains(designPoint))
            return AdControl::Close;
        if (skipOffered() && AdLayout::SkipControl(screen).Contains(designPoint))
            return AdControl::Skip;
        return AdControl::Creative;  // the ad covers the whole window, bars included
    }
    if (const auto* display = engine_.Find<DisplayAds>()) {
        for (const BannerView* banner : display->Banners())
            if (banner->visible() && banner->designRect(screen).Contains(designPoint))
                return AdControl::Banner;
    }
    return AdControl::None;
}

bool FullScreenAds::ClickAt(Vec2 designPoint) {
    switch (HitTest(designPoint)) {
        case AdControl::None:
            return false;
        case AdControl::Close:
            Close();
            return true;
        case AdControl::Skip:
            // Skip() would refuse a rewarded display ad, so that one is ended directly. With skip
            // offered after 5 s, a click on the control at 6 s closes the ad without its reward;
            // at 4 s HitTest() still says Creative and the click is just swallowed.
            if (showingKind() == FullScreenKind::Video)
                Skip();
            else
                End(FullScreenOutcome::Closed);  // a rewarded display ad, left early
            return true;
        case AdControl::Creative:
            return true;
        case AdControl::Banner:
            Log::Info("ads: a banner was clicked (the stand-in opens nothing)");
            return true;
    }
    return false;
}

bool FullScreenAds::Begin(FullScreenShow show) {
    SPOTON_ASSERT(show.kind != FullScreenKind::None && show.owner && show.end,
                  "a full-screen show needs a kind, an owner and an end call");
    // Only a live show blocks. A leftover whose owner died is overwritten below, and its end
    // function is not called.
    if (IsShowing())
        return false;
    show_ = std::move(show);
    startNanos_ = AdDispatcher::RealNanos(engine_.time());
    return true;
}

void FullScreenAds::Release(const LifeToken& owner) {
    // Compares token addresses, so an ad can free only its own show. It looks at show_ directly
    // and not through current(), so it works even if the token is already marked dead.
    if (show_ && show_->owner.get() == &owner)
        show_.reset();
}

void FullScreenAds::BeginFrame() {
    if (!show_)
        return;
    if (!current()) {
        show_.reset();  // its owner went away without an answer
        return;
    }
    // A 15 s video passes at 14.9 s and ends in the first frame at or after 15 s. Duration 0
    // returns here, which keeps stills up.
    if (!autoFinish_ || show_->durationSeconds <= 0.0 || elapsedSeconds() < show_->durationSeconds)
        return;
    switch (show_->kind) {
        case FullScreenKind::Video:
            // End() empties the slot and may let the owner refill it, so show_ must not be read
            // again after this switch.
            End(FullScreenOutcome::Finished);
            break;
        case FullScreenKind::Rewarded:
            End(FullScreenOutcome::Earned);
            break;
        case FullScreenKind::Interstitial:
        case FullScreenKind::None:
            // An interstitial gets here only if it was given a duration.
            End(FullScreenOutcome::Closed);
            break;
    }
}

}  // namespace engine
