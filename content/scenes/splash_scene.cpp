#include "content/scenes/splash_scene.h"

#include "content/ui/widgets.h"
#include "game/startup/scene_list.h"
#include "game/startup/splash_activity.h"

namespace content {

engine::SceneDefinition SplashScene() {
    using namespace ui;
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kSplashName);
    def.buildSteps.push_back([](engine::Scene& s) {
        // Kept alive for the whole run; services that outlive scenes hang under it.
        s.CreateObject(game::SplashActivity::kInitializerName);
        s.CreateObject("SplashActivity").AddComponent<game::SplashActivity>();
    });
    def.buildSteps.push_back([](engine::Scene& s) {
        auto& screen = FullPanel(s, nullptr, "SplashScreen", palette::kNight);
        engine::Transform* t = &screen.transform();
        // A parking bay drawn in road paint behind the title.
        Panel(s, t, "BayLeft", {{0.5f, 0.5f}, {-260, 40}, {16, 420}}, palette::kAccent);
        Panel(s, t, "BayRight", {{0.5f, 0.5f}, {260, 40}, {16, 420}}, palette::kAccent);
        Panel(s, t, "BayBack", {{0.5f, 0.5f}, {0, -162}, {536, 16}}, palette::kAccent);
        Label(s, t, "Title", {{0.5f, 0.5f}, {0, -20}, {1200, 200}}, "Spot On", 150.0f);
        Label(s, t, "Tagline", {{0.5f, 0.5f}, {0, 120}, {1200, 80}},
              "Drive it. Park it. Touch nothing.", 44.0f, palette::kMuted);
    });
    return def;
}

}  // namespace content
