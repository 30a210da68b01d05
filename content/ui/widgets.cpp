#include "content/ui/widgets.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace content::ui {
namespace {
engine::UiRect& Layout(engine::GameObject& obj, const Place& place) {
    auto& rect = obj.AddComponent<engine::UiRect>();
    rect.SetAnchor(place.anchor);
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return rect;
}
}  // namespace

engine::GameObject& OnPortrait(engine::GameObject& obj, const Place& place) {
    auto* rect = obj.GetComponent<engine::UiRect>();
    rect->portrait = engine::UiRect::Placement{place.anchor, place.anchor, place.pivot,
                                               place.position, place.size};
    return obj;
}

engine::GameObject& StretchAcrossTop(engine::GameObject& obj, float top, float height) {
    auto* rect = obj.GetComponent<engine::UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, top};
    rect->sizeDelta = {0.0f, height};
    rect->portrait.reset();
    return obj;
}

engine::GameObject& Panel(engine::Scene& scene, engine::Transform* parent, std::string name,
                          const Place& place, engine::Color color) {
    auto& obj = scene.CreateObject(std::move(name), parent);
    Layout(obj, place);
    obj.AddComponent<engine::Image>().color = color;
    return obj;
}

engine::GameObject& FullPanel(engine::Scene& scene, engine::Transform* parent, std::string name,
                              engine::Color color) {
    auto& obj = scene.CreateObject(std::move(name), parent);
    obj.AddComponent<engine::UiRect>().Stretch();
    obj.AddComponent<engine::Image>().color = color;
    return obj;
}

engine::GameObject& Label(engine::Scene& scene, engine::Transform* parent, std::string name,
                          const Place& place, std::string text, float fontSize, engine::Color color,
                          engine::Text::Alignment alignment) {
    auto& obj = scene.CreateObject(std::move(name), parent);
    Layout(obj, place);
    auto& label = obj.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return obj;
}

engine::GameObject& Button(engine::Scene& scene, engine::Transform* parent, std::string name,
                           const Place& place, std::string caption, engine::Color color,
                           std::function<void()> onClick) {
    auto& obj = Panel(scene, parent, std::move(name), place, color);
    auto& button = obj.AddComponent<engine::Button>();
    if (onClick)
        button.AddWiredListener(std::move(onClick));
    if (!caption.empty()) {
        auto& cap = scene.CreateObject("Caption", &obj.transform());
        cap.AddComponent<engine::UiRect>().Stretch();
        auto& text = cap.AddComponent<engine::Text>();
        text.text = std::move(caption);
        text.fontSize = std::min(48.0f, place.size.y * 0.45f);
        text.alignment = engine::Text::Alignment::Center;
    }
    return obj;
}

}  // namespace content::ui
