#pragma once
// Building blocks for the scenes' user interface: panels, labels and buttons laid out in
// design pixels of the design screen ((0,0) top-left, y down; see
// engine/ui/design_screen.h and the placement rules in screen_layout.h). Each helper
// creates one object named as the console expects and returns it.

#include <functional>
#include <initializer_list>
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
// Gives `obj`'s Image round corners of `radius` design px.
engine::GameObject& Rounded(engine::GameObject& obj, float radius = 20.0f);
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

// A button with an icon (a sprite name, content/look/icons_ui.h) in a child "Icon": alone
// and centred when `caption` is empty, else at the left with the caption ("Caption")
// beside it.
engine::GameObject& IconButton(engine::Scene& scene, engine::Transform* parent, std::string name,
                               const Place& place, std::string icon, std::string caption,
                               engine::Color color, std::function<void()> onClick);
// Gives the buttons of one group (a row of a card, a card's secondary buttons) one caption
// size, the smallest any of them has, so that a longer word does not set its button apart
// in smaller type. A caption is the button's child "Caption".
void EvenCaptions(std::initializer_list<engine::GameObject*> buttons);

// An icon on its own (clicks pass through it), white unless tinted.
engine::GameObject& Icon(engine::Scene& scene, engine::Transform* parent, std::string name,
                         const Place& place, std::string icon,
                         engine::Color color = engine::Color::White());

// Colours of the game's look: every screen takes its colours from here.
namespace palette {
inline constexpr engine::Color kNight{0.06f, 0.07f, 0.10f, 1.0f};   // darkest: text on light faces
inline constexpr engine::Color kBar{0.05f, 0.06f, 0.09f, 0.85f};    // the top bar, side panels
inline constexpr engine::Color kPanel{0.10f, 0.12f, 0.16f, 0.92f};  // cards
inline constexpr engine::Color kCard{0.10f, 0.12f, 0.16f, 1.0f};    // a card over another card
inline constexpr engine::Color kBacking{0.05f, 0.06f, 0.09f,
                                        0.72f};                     // behind text over the 3D view
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};       // over the game behind a card
inline constexpr engine::Color kAccent{1.00f, 0.76f, 0.10f, 1.0f};  // road-marking yellow
inline constexpr engine::Color kButton{0.18f, 0.22f, 0.30f, 1.0f};
inline constexpr engine::Color kGo{0.16f, 0.62f, 0.32f, 1.0f};      // go on: play, resume, next
inline constexpr engine::Color kStop{0.80f, 0.22f, 0.20f, 1.0f};    // brake, a touch
inline constexpr engine::Color kWarn{1.00f, 0.35f, 0.30f, 1.0f};    // red text on dark
inline constexpr engine::Color kGoText{0.38f, 0.86f, 0.48f, 1.0f};  // green text on dark
inline constexpr engine::Color kMuted{0.70f, 0.74f, 0.80f, 1.0f};   // quieter text on dark
inline constexpr engine::Color kOpen{0.18f, 0.45f, 0.30f, 1.0f};    // an open level
inline constexpr engine::Color kLocked{0.47f, 0.49f, 0.53f, 1.0f};  // a locked level or item
inline constexpr engine::Color kInk{0.12f, 0.12f, 0.15f, 1.0f};     // marks on light faces
}  // namespace palette

}  // namespace content::ui
