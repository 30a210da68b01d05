/*
 * Say fills in the text, starts the countdown and shows the object; OnUpdate counts down on
 * unscaled time and hides it.
 */
#include "content/ui/notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace content::ui {
namespace {

// Searches the object and its direct children, no deeper.
engine::Text* TextOf(engine::GameObject& obj) {
    if (auto* text = obj.GetComponent<engine::Text>())
        return text;
    for (engine::Transform* child : obj.transform().children())
        if (auto* text = child->gameObject().GetComponent<engine::Text>())
            return text;
    return nullptr;
}

}  // namespace

void Notice::Say(std::string message) {
    if (engine::Text* text = TextOf(gameObject()))
        text->text = std::move(message);
    // Set, not added to, so a second message gets the full time again.
    left_ = seconds;
    gameObject().SetActive(true);
}

void Notice::OnUpdate() {
    // With no countdown running, the object's active state is left alone.
    if (left_ <= 0.0f)
        return;
    left_ -= engine().time().unscaledDeltaTime();
    if (left_ <= 0.0f)
        gameObject().SetActive(false);
}

}  // namespace content::ui
