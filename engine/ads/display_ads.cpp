/*
 * Registers the display ads, decides how their loads turn out and drives the dispatcher they share
 * once a frame. Ads add themselves in their constructor and leave in their destructor; the list
 * holds plain pointers and owns none of them.
 */
#include "engine/ads/display_ads.h"

#include <cmath>

#include "engine/ads/banner_view.h"
#include "engine/ads/display_ad.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"

namespace engine {

DisplayAds::DisplayAds(Engine& engine)
    : engine_(engine), fullScreen_(FullScreenAds::Install(engine)) {}

DisplayAds::~DisplayAds() {
    // Ads that outlive the service (held past the engine) then ignore every call.
    for (DisplayAd* ad : ads_)
        ad->ads_ = nullptr;
}

DisplayAds& DisplayAds::Install(Engine& engine) {
    SPOTON_ASSERT(engine.Find<DisplayAds>() == nullptr, "DisplayAds is installed once");
    FullScreenAds::Install(engine);
    DisplayAds& ads = engine.Provide<DisplayAds>(std::make_unique<DisplayAds>(engine));
    engine.AddModule(ads);
    return ads;
}

void DisplayAds::SetLoadLatency(double seconds) {
    // NaN and infinity must not get through, because LoadAd feeds this value to llround; -2
    // becomes 0, and a load is then due at once.
    loadLatencySeconds_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

bool DisplayAds::IsNetworkReachable() const {
    const auto* device = engine_.Find<Device>();
    return device == nullptr || device->IsNetworkReachable();
}

std::vector<const BannerView*> DisplayAds::Banners() const {
    std::vector<const BannerView*> out;
    // Destroy() does not unregister an ad, so a destroyed banner is still listed until it is
    // deleted; HitTest() therefore checks visible().
    for (const DisplayAd* ad : ads_)
        if (const BannerView* banner = ad->AsBanner())
            out.push_back(banner);
    return out;
}

void DisplayAds::BeginFrame() {
    // Must be the same real clock LoadAd used for its due times.
    dispatcher_.RunFrame(AdDispatcher::RealNanos(engine_.time()));
}

void DisplayAds::Register(DisplayAd& ad) {
    ads_.push_back(&ad);
}

void DisplayAds::Unregister(DisplayAd& ad) {
    std::erase(ads_, &ad);
}

std::optional<std::string> DisplayAds::SettleLoad() const {
    // The network is tested first: offline with fill off reports "No network connection".
    if (!IsNetworkReachable())
        return "No network connection";
    if (!fill_)
        return "No fill";
    return std::nullopt;
}

}  // namespace engine
