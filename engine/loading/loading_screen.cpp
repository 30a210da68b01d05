/*
 * Starts an asynchronous scene load, keeps its operation and, on each update, turns the reported
 * progress into a bar width; a refused load leaves the kept operation and the screen untouched.
 */
#include "engine/loading/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void LoadingScreen::Load(std::string_view sceneName) {
    auto op = engine().scenes().LoadAsync(sceneName);
    if (!op)
        return;  // logged by the scene manager
    op_ = std::move(op);
    if (screen)
        screen->SetActive(true);
    ShowProgress(0.0f);
}

void LoadingScreen::OnUpdate() {
    if (op_)
        ShowProgress(op_->progress());
}

void LoadingScreen::ShowProgress(float progress) {
    // Progress 0.25 with fillWidth 800 gives 200 px.
    if (progressFill)
        progressFill->sizeDelta.x = fillWidth * std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace engine
