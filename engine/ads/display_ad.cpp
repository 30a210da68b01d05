/*
 * Carries one ad through a load: LoadAd fixes the outcome and parks it in a dispatcher timer, and
 * SettleLoadReport later updates loaded_ and queues the matching event. A nonzero loadTimer_
 * doubles as the loading flag.
 */
#include "engine/ads/display_ad.h"

#include <cmath>

#include "engine/ads/display_ads.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

DisplayAd::DisplayAd(DisplayAds& ads, std::string adUnitId, const char* kind)
    : ads_(&ads), adUnitId_(std::move(adUnitId)), kind_(kind) {
    ads_->Register(*this);
}

DisplayAd::~DisplayAd() {
    // Others may still hold the token, such as a full-screen show; this tells them the owner is
    // gone, even when the service went first.
    token_->alive = false;
    if (ads_) {
        // The timer's callback captures this, so it must not outlast the ad.
        ads_->dispatcher_.Cancel(loadTimer_);
        ads_->Unregister(*this);
    }
}

std::string DisplayAd::Describe() const {
    return std::string(kind_) + " '" + adUnitId_ + "'";
}

bool DisplayAd::Unusable(std::string_view call) const {
    if (destroyed_) {
        Log::Warning("ads: " + Describe() + " is destroyed; " + std::string(call) + " ignored");
        return true;
    }
    if (!ads_) {
        Log::Warning("ads: " + Describe() + " outlived the display ads service; " +
                     std::string(call) + " ignored");
        return true;
    }
    return false;
}

void DisplayAd::LoadAd(const AdRequest& /*request*/) {
    if (Unusable("LoadAd"))
        return;
    if (isLoading()) {
        Log::Warning("ads: " + Describe() + " is already loading; LoadAd ignored");
        return;
    }
    std::optional<std::string> error = ads_->SettleLoad();
    // Rounded to whole nanoseconds: 0.3 s gives 300,000,000.
    const int64_t latency = std::llround(ads_->loadLatency() * double(Time::kNanosPerSecond));
    const int64_t due = AdDispatcher::RealNanos(ads_->engine().time()) + latency;
    loadTimer_ = ads_->dispatcher_.Schedule(
        due, token_, [this, error = std::move(error)] { SettleLoadReport(error); });
}

void DisplayAd::SettleLoadReport(std::optional<std::string> error) {
    // Left nonzero, it would keep isLoading() true and make LoadAd refuse each retry.
    loadTimer_ = 0;
    loaded_ = !error.has_value();
    if (error) {
        Log::Info("ads: " + Describe() + " failed to load: " + *error);
        Post(OnAdFailedToLoad, *error);
    } else {
        Post(OnAdLoaded);
    }
}

void DisplayAd::Destroy() {
    // A repeated Destroy() returns silently, so OnDestroying() runs at most once.
    if (destroyed_)
        return;
    OnDestroying();
    if (ads_)
        ads_->dispatcher_.Cancel(loadTimer_);
    loadTimer_ = 0;
    loaded_ = false;
    destroyed_ = true;
}

void DisplayAd::PostCall(const char* what, std::function<void()> deliver) {
    if (ads_)
        ads_->dispatcher_.Post(token_, what, std::move(deliver));
}

}  // namespace engine
