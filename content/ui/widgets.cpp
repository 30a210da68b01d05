/*
 * Builds widgets from a few shared steps: create a scene object under its parent, fill a UiRect
 * from a Place, then add an image or text. Panel is the base of Button and Icon; IconButton
 * combines those two and then moves the caption aside. The child name "Caption" ties Button,
 * IconButton and EvenCaptions together, since the latter two find the text by it. Helpers that
 * adjust an existing object must run after the one that built it.
 */
#include "content/ui/widgets.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/utf8.h"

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
    // The anchor goes in twice, as minimum and maximum, so the rect does not stretch and the size
    // given is its real size.
    rect->portrait = engine::UiRect::Placement{place.anchor, place.anchor, place.pivot,
                                               place.position, place.size};
    return obj;
}

engine::GameObject& StretchAcrossTop(engine::GameObject& obj, float top, float height) {
    auto* rect = obj.GetComponent<engine::UiRect>();
    // Horizontal anchors at 0 and 1 make a zero width delta mean the parent's full width, while
    // equal vertical anchors make `height` the real height.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, top};
    rect->sizeDelta = {0.0f, height};
    // A placement left by OnPortrait would replace the strip on portrait screens, so it is dropped
    // here.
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

engine::GameObject& Rounded(engine::GameObject& obj, float radius) {
    if (auto* image = obj.GetComponent<engine::Image>())
        image->cornerRadius = radius;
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
        // Type follows the button's height up to a cap: 80 px high gives 36, while 120 px would
        // give 54 and gets 48.
        text.fontSize = std::min(48.0f, place.size.y * 0.45f);
        text.alignment = engine::Text::Alignment::Center;
        // Dark text on a light face (the yellow offers), white on the others.
        const float light = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        if (light > 0.6f)
            text.color = palette::kNight;
    }
    return obj;
}

void EvenCaptions(std::initializer_list<engine::GameObject*> buttons) {
    auto captionOf = [](engine::GameObject* button) -> engine::Text* {
        engine::Transform* cap = button ? button->transform().Find("Caption") : nullptr;
        return cap ? cap->gameObject().GetComponent<engine::Text>() : nullptr;
    };
    // Starts above any real size so that the first caption found replaces it. Null buttons and
    // those without a caption are skipped in both passes; captions of 45, 32 and 40 all end at 32.
    float size = 1e9f;
    for (engine::GameObject* button : buttons)
        if (engine::Text* text = captionOf(button))
            size = std::min(size, text->fontSize);
    for (engine::GameObject* button : buttons)
        if (engine::Text* text = captionOf(button))
            text->fontSize = size;
}

engine::GameObject& Icon(engine::Scene& scene, engine::Transform* parent, std::string name,
                         const Place& place, std::string icon, engine::Color color) {
    auto& obj = Panel(scene, parent, std::move(name), place, color);
    auto* image = obj.GetComponent<engine::Image>();
    image->sprite = std::move(icon);
    // In IconButton the icon lies over the button's face; as a raycast target it would take clicks
    // meant for the button.
    image->raycastTarget = false;
    return obj;
}

engine::GameObject& IconButton(engine::Scene& scene, engine::Transform* parent, std::string name,
                               const Place& place, std::string icon, std::string caption,
                               engine::Color color, std::function<void()> onClick) {
    // Must be read before `caption` is moved into Button below.
    const bool alone = caption.empty();
    // Same weights and threshold as Button uses for its caption, so icon and text match: kAccent
    // gives about 0.76 and dark ink, kGo about 0.50 and white.
    const float light = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    const engine::Color ink = light > 0.6f ? palette::kNight : engine::Color::White();
    auto& obj = Button(scene, parent, std::move(name), place, std::move(caption), color,
                       std::move(onClick));
    const float h = place.size.y;
    const float side = std::min(place.size.x, h) * (alone ? 0.6f : 0.55f);
    const float inset = alone ? 0.0f : std::min(h * 0.3f, 30.0f);
    if (alone) {
        Icon(scene, &obj.transform(), "Icon", {{0.5f, 0.5f}, {0, 0}, {side, side}}, std::move(icon),
             ink);
        return obj;
    }
    Icon(scene, &obj.transform(), "Icon", {{0.0f, 0.5f}, {inset, 0}, {side, side}, {0, 0.5f}},
         std::move(icon), ink);
    // The caption takes the room right of the icon.
    if (engine::Transform* cap = obj.transform().Find("Caption")) {
        auto* rect = cap->gameObject().GetComponent<engine::UiRect>();
        const float left = inset + side;
        // On the stretched rect a negative delta narrows the caption and the offset shifts its
        // centre. A 300x100 button has side 55, inset 30 and left 85: the delta of -100 leaves 200
        // px, and the shift of 35 puts them at 85 to 285, half an inset short of the right edge.
        rect->sizeDelta = {-left - inset * 0.5f, 0.0f};
        rect->anchoredPosition = {(left - inset * 0.5f) * 0.5f, 0.0f};
        // Smaller type where the caption would not fit beside the icon (a glyph of the
        // game's font is about 0.62 of its size wide, on average).
        if (auto* text = cap->gameObject().GetComponent<engine::Text>()) {
            // For that 300x100 button room is 200: 10 glyphs allow about 32, replacing the 45 set
            // by Button, while 4 glyphs would allow about 80 and keep 45. Code points are counted,
            // not bytes, so a multi-byte letter counts once.
            const float room = place.size.x - left - inset * 0.5f;
            const float glyphs = float(engine::utf8::CountCodePoints(text->text));
            if (glyphs > 0)
                text->fontSize = std::min(text->fontSize, room / (0.62f * glyphs));
        }
    }
    return obj;
}

}  // namespace content::ui
