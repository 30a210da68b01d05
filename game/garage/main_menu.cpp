#include "game/garage/main_menu.h"

#include "engine/ui/image.h"
#include "game/progress/progress_store.h"

namespace game {

engine::Ref<MainMenu> MainMenu::Instance;

void MainMenu::OnCreate() {
    Instance = this;
}

void MainMenu::OnStart() {
    ProgressStore store = ProgressStore::Of(*this);
    store.RunFirstRunSeeding([this](int scheme) { SetControls(scheme); });
}

void MainMenu::SetControls(int Index) {
    if (Index < 0 || Index > 2)
        return;
    ProgressStore::Of(*this).SetInt(ProgressStore::kControls, Index);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* widget = ControlsButtons[std::size_t(i)].get();
        if (!widget)
            continue;
        const float scale = i == Index ? 5.0f : 4.0f;
        widget->transform().SetLocalScale(engine::Vec3(scale));
        if (auto* image = widget->GetComponent<engine::Image>())
            image->color = i == Index ? engine::Color::Green() : engine::Color::White();
    }
}

}  // namespace game
