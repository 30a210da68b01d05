#pragma once
// Building blocks for the scenes' user interface: panels, labels and buttons laid out in
// design pixels of the design screen ((0,0) top-left, y down; see
// engine/ui/design_screen.h and the placement rules in screen_layout.h). Each helper
// creates one object named as the console expects and returns it.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace content::ui {

// Where a widget sits: its anchor in the parent (fractions, (0,0) top-left), its offset
// from that anchor and its size in design pixels, and the pivot inside the widget.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0.0f, 0.0f};
    engine::Vec2 size{100.0f, 100.0f};
    engine::Vec2 pivot{0.5f, 0.5f};
};

// Gives `obj` (which has a UiRect) a second placement for portrait screens.
engine::GameObject& OnPortrait(engine::GameObject& obj, const Place& place);
// Stretches `obj`'s rect across its parent's width, `height` design px tall, its top
// `top` px below the parent's top (in both orientations).
engine::GameObject& StretchAcrossTop(engine::GameObject& obj, float top, float height);

// A coloured rectangle (blocks clicks beneath it).
engine::GameObject& Panel(engine::Scene& scene, engine::Transform* parent, std::string name,
                          const Place& place, engine::Color color);
// A rectangle stretched over the whole parent.
engine::GameObject& FullPanel(engine::Scene& scene, engine::Transform* parent, std::string name,
                              engine::Color color);
// A text label (clicks pass through it).
engine::GameObject& Label(engine::Scene& scene, engine::Transform* parent, std::string name,
                          const Place& place, std::string text, float fontSize,
                          engine::Color color = engine::Color::White(),
                          engine::Text::Alignment alignment = engine::Text::Alignment::Center);
// A button: a coloured box with a centred caption (child "Caption"); `onClick` is wired
// as the scene would wire it, so run-time listener changes leave it in place.
engine::GameObject& Button(engine::Scene& scene, engine::Transform* parent, std::string name,
                           const Place& place, std::string caption, engine::Color color,
                           std::function<void()> onClick);

// Colours of the game's look.
namespace palette {
inline constexpr engine::Color kNight{0.06f, 0.07f, 0.10f, 1.0f};
inline constexpr engine::Color kPanel{0.10f, 0.12f, 0.16f, 0.92f};
inline constexpr engine::Color kAccent{1.00f, 0.76f, 0.10f, 1.0f};  // road-marking yellow
inline constexpr engine::Color kButton{0.18f, 0.22f, 0.30f, 1.0f};
inline constexpr engine::Color kGo{0.16f, 0.62f, 0.32f, 1.0f};
inline constexpr engine::Color kMuted{0.70f, 0.74f, 0.80f, 1.0f};
}  // namespace palette

}  // namespace content::ui
