/*
 * Registers the engine's services on one engine, then tells the ad modules what to serve: the
 * artwork, the fill setting and the two video placements. `options` comes by value because the
 * audio backend inside it is owned and is handed on to Audio.
 */
#include "content/setup/game_modules.h"

#include "content/look/promo_ads.h"
#include "engine/ads/ad_artwork.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/ads/video_ads.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/axes.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/pointer/pointer_events.h"
#include "engine/tween/tweens.h"
#include "game/ads/admob_ads.h"

namespace content {

void InstallGameModules(engine::Engine& e, ModuleOptions options) {
    engine::Input::Install(e);
    // One PhysicsWorld plays both parts: Provide takes ownership of it, and what Provide returns
    // is added as a module.
    e.AddModule(e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e)));
    engine::Axes::Install(e);
    engine::PointerEvents::Install(e);
    engine::Tweens::Install(e);
    // The move empties only `options.audio`, so `options.adFill` can still be read below.
    engine::Audio::Install(e, std::move(options.audio));
    engine::FullScreenAds::Install(e);
    e.Provide<engine::AdArtwork>(std::make_unique<look::PromoAdArtwork>());
    engine::DisplayAds::Install(e).SetFill(options.adFill);
    auto& video = engine::VideoAds::Install(e);
    video.AddPlacement(engine::VideoPlacement::Interstitial(game::Admob_Ads::kVideoInterId),
                       /*isDefault=*/true);
    video.AddPlacement(engine::VideoPlacement::Rewarded(game::Admob_Ads::kVideoRewardedId));
    video.SetFill(options.adFill);
}

}  // namespace content
