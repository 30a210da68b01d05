/*
 * Builds the loading panel hidden and hands the engine's loader the panel, the fill's rect and its
 * full width.
 */
#include "content/scenes/loading_screen_ui.h"

#include "content/ui/widgets.h"
#include "engine/loading/loading_screen.h"
#include "engine/ui/ui_rect.h"

namespace content {

void AddLoadingScreen(engine::Scene& s) {
    using namespace ui;
    auto& holder = s.CreateObject("LoadingScreen");
    auto& loader = holder.AddComponent<engine::LoadingScreen>();
    auto& screen = FullPanel(s, &holder.transform(), "LoadingPanel", palette::kNight);
    engine::Transform* t = &screen.transform();
    Label(s, t, "LoadingTitle", {{0.5f, 0.5f}, {0, -80}, {1200, 120}}, "Loading…", 72.0f,
          palette::kAccent);
    Panel(s, t, "LoadingBar", {{0.5f, 0.5f}, {0, 60}, {820, 36}}, palette::kPanel);
    // The pivot at the left edge lets the fill grow rightwards from -400: at the full 800 it ends
    // at +400, 10 inside each end of the 820 bar.
    auto& fill = Panel(s, t, "LoadingFill", {{0.5f, 0.5f}, {-400, 60}, {0, 20}, {0.0f, 0.5f}},
                       palette::kAccent);
    screen.SetActive(false);
    loader.screen = &screen;
    loader.progressFill = fill.GetComponent<engine::UiRect>();
    loader.fillWidth = 800.0f;
}

}  // namespace content
