#include "content/scenes/splash_scene.h"

#include "content/audio/sound_prebuilder.h"
#include "content/data/ads_settings.h"
#include "content/data/json_reader.h"
#include "content/data/vehicle_data.h"
#include "content/look/materials.h"
#include "content/scenes/look_prebuilder.h"
#include "content/scenes/vehicle_builder.h"
#include "content/scenes/vehicle_look_prebuilder.h"
#include "content/ui/widgets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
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

// The splash's stage: a patch of asphalt with a painted bay, the first vehicle parked in it
// as the garage and the levels draw it, a sun, and a camera that sees it from the front
// corner, low in the picture under the title.
void BuildSplashStage(engine::Scene& s) {
    engine::Engine& e = s.engine();
    auto& ground = s.CreateObject("SplashGround");
    auto& asphalt = ground.AddComponent<engine::MeshRenderer>();
    asphalt.mesh = std::make_shared<const engine::Mesh>(engine::meshes::Quad(60.0f, 60.0f));
    asphalt.material = look::Shared(e, "SplashAsphalt", {0.19f, 0.20f, 0.22f, 1});
    const auto line = look::Shared(e, "SplashLines", {1.0f, 0.82f, 0.15f, 1});
    const struct {
        const char* name;
        engine::Vec3 at;
        engine::Vec2 size;
    } lines[] = {{"BayLeft", {-1.45f, 0.005f, 0.0f}, {0.12f, 5.6f}},
                 {"BayRight", {1.45f, 0.005f, 0.0f}, {0.12f, 5.6f}},
                 {"BayBack", {0.0f, 0.005f, -2.8f}, {3.02f, 0.12f}}};
    for (const auto& l : lines) {
        auto& obj = s.CreateObject(l.name);
        obj.transform().SetLocalPosition(l.at);
        auto& r = obj.AddComponent<engine::MeshRenderer>();
        r.mesh = std::make_shared<const engine::Mesh>(engine::meshes::Quad(l.size.x, l.size.y));
        r.material = line;
    }
    try {
        const auto& vehicles = LoadAllVehicles();
        auto& car = s.CreateObject("SplashCar");
        car.transform().SetLocalEulerAngles({0, 8, 0});
        BuildShowVehicle(car, vehicles.front());
    } catch (const DataError& err) {
        engine::Log::Error(std::string("splash: ") + err.what());
    }
    auto& sun = s.CreateObject("SplashSun");
    sun.transform().SetLocalEulerAngles({48, 150, 0});
    sun.AddComponent<engine::Light>();
    auto& camera = s.CreateObject("SplashCamera");
    camera.transform().SetLocalPose({4.1f, 1.55f, 5.3f}, {3, -142, 0});
    camera.AddComponent<engine::Camera>();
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
        // The second makes the levels' textures and scenery meshes the same way, the third
        // the vehicles' meshes, a vehicle per frame.
        auto& initializer = s.CreateObject(game::SplashActivity::kInitializerName);
        initializer.AddComponent<SoundPrebuilder>();
        initializer.AddComponent<LookPrebuilder>();
        initializer.AddComponent<VehicleLookPrebuilder>();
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
        // The first car, in its own paint, parked in a bay under the title.
        BuildSplashStage(s);
        auto& screen = s.CreateObject("SplashScreen");
        screen.AddComponent<engine::UiRect>().Stretch();
        engine::Transform* t = &screen.transform();
        auto& band = Panel(s, t, "TitleBand", {}, palette::kBacking);
        StretchAcrossTop(band, 0, 400);
        band.GetComponent<engine::Image>()->raycastTarget = false;
        Label(s, t, "Title", {{0.5f, 0.0f}, {0, 40}, {1200, 200}, {0.5f, 0.0f}}, "Spot On", 150.0f);
        Label(s, t, "Tagline", {{0.5f, 0.0f}, {0, 270}, {1200, 80}, {0.5f, 0.0f}},
              "Drive it. Park it. Touch nothing.", 44.0f, palette::kMuted);
    });
    return def;
}

}  // namespace content
