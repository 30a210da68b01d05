#include "content/scenes/splash_scene.h"

#include "content/audio/sound_prebuilder.h"
#include "content/data/ads_settings.h"
#include "content/data/json_reader.h"
#include "content/scenes/look_prebuilder.h"
#include "content/ui/widgets.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/admob_ads.h"
#include "game/progress/save_notice.h"
#include "game/startup/scene_list.h"
#include "game/startup/splash_activity.h"

namespace content {
namespace {

void BuildSaveNotice(engine::Scene& s) {
    using namespace ui;
    auto& root = s.CreateObject("SaveNotice");
    auto& layer = root.AddComponent<engine::UiRect>();
    layer.Stretch();
    layer.onTop = true;
    auto& panel =
        Panel(s, &root.transform(), "SaveNoticePanel",
              {{0.5f, 0.0f}, {0, 24}, {760, 64}, {0.5f, 0.0f}}, {0.45f, 0.08f, 0.06f, 0.9f});
    panel.GetComponent<engine::Image>()->raycastTarget = false;  // never takes a click
    Label(s, &panel.transform(), "SaveNoticeText", {{0.5f, 0.5f}, {0, 0}, {740, 64}},
          game::SaveNotice::kText, 34.0f);
    panel.SetActive(false);
    root.AddComponent<game::SaveNotice>().Panel = &panel;
}

}  // namespace

engine::SceneDefinition SplashScene() {
    using namespace ui;
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kSplashName);
    def.buildSteps.push_back([](engine::Scene& s) {
        // Kept alive for the whole run; services that outlive scenes hang under it. The
        // first is the sound prebuild: every clip and music track is synthesised a slice
        // per frame while the splash shows, so the garage and the levels build without
        // a long frame.
        // The second makes the levels' textures and scenery meshes the same way.
        auto& initializer = s.CreateObject(game::SplashActivity::kInitializerName);
        initializer.AddComponent<SoundPrebuilder>();
        initializer.AddComponent<LookPrebuilder>();
        s.CreateObject("SplashActivity").AddComponent<game::SplashActivity>();
        // The notice that progress cannot be saved, above every scene's UI for the whole run.
        BuildSaveNotice(s);
        // The ad manager keeps itself alive for the whole run.
        auto& ads = s.CreateObject("Admob_Ads").AddComponent<game::Admob_Ads>();
        ads.Position = game::Admob_Ads::BannerPosition::TopCenter;
        ads.RectPosition = game::Admob_Ads::RectanglePosition::BottomLeft;
        try {
            const AdsSettings settings = LoadAdsSettings();
            ads.testmode = settings.testmode;
            auto copy = [](const AdIdentifiers& from, game::Admob_Ads::IdentifierSet& to) {
                to = {from.appId,          from.bannerId,   from.rectId,
                      from.interstitialId, from.rewardedId, from.videoGameId};
            };
            copy(settings.test, ads.testIds);
            copy(settings.live, ads.liveIds);
        } catch (const DataError& e) {
            engine::Log::Error(std::string("ads: ") + e.what());
        }
    });
    def.buildSteps.push_back([](engine::Scene& s) {
        auto& screen = FullPanel(s, nullptr, "SplashScreen", palette::kNight);
        engine::Transform* t = &screen.transform();
        // A car parked in a bay, seen from above, under the title.
        Panel(s, t, "BayLeft", {{0.5f, 0.5f}, {-170, 300}, {16, 260}}, palette::kAccent);
        Panel(s, t, "BayRight", {{0.5f, 0.5f}, {170, 300}, {16, 260}}, palette::kAccent);
        Panel(s, t, "BayBack", {{0.5f, 0.5f}, {0, 422}, {356, 16}}, palette::kAccent);
        Panel(s, t, "CarBody", {{0.5f, 0.5f}, {0, 310}, {190, 200}}, {0.85f, 0.16f, 0.14f, 1});
        Panel(s, t, "CarRoof", {{0.5f, 0.5f}, {0, 320}, {150, 100}}, {0.12f, 0.16f, 0.22f, 1});
        Label(s, t, "Title", {{0.5f, 0.5f}, {0, -160}, {1200, 200}}, "Spot On", 150.0f);
        Label(s, t, "Tagline", {{0.5f, 0.5f}, {0, -20}, {1200, 80}},
              "Drive it. Park it. Touch nothing.", 44.0f, palette::kMuted);
    });
    return def;
}

}  // namespace content
