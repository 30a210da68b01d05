#include "content/scenes/garage_scene.h"

#include "content/ui/widgets.h"
#include "game/garage/main_menu.h"
#include "game/startup/scene_list.h"

namespace content {

engine::SceneDefinition GarageScene() {
    using namespace ui;
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kGarageName);
    def.buildSteps.push_back([](engine::Scene& s) {
        auto& menuObject = s.CreateObject("MainMenu");
        auto& menu = menuObject.AddComponent<game::MainMenu>();
        engine::Ref<game::MainMenu> ref(&menu);

        auto& screen = FullPanel(s, nullptr, "GarageScreen", palette::kNight);
        engine::Transform* t = &screen.transform();
        Label(s, t, "GarageTitle", {{0.5f, 0.0f}, {0, 90}, {1200, 120}}, "Garage", 96.0f,
              palette::kAccent);
        Label(s, t, "ControlsTitle", {{0.5f, 1.0f}, {0, -300}, {1200, 60}}, "Controls", 40.0f,
              palette::kMuted);
        const char* captions[3] = {"Buttons", "Wheel", "Tilt"};
        for (int i = 0; i < 3; ++i) {
            // The widgets are scaled 4x (5x when chosen): their base size is a quarter.
            auto& widget = Button(s, t, "SetControls" + std::to_string(i),
                                  {{0.5f, 1.0f}, {float(i - 1) * 300.0f, -170}, {60, 36}},
                                  captions[i], palette::kButton, [ref, i] {
                                      if (ref)
                                          ref->SetControls(i);
                                  });
            widget.transform().SetLocalScale(engine::Vec3(4.0f));
            menu.ControlsButtons[std::size_t(i)] = &widget;
        }
    });
    return def;
}

}  // namespace content
