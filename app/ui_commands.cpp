/*
 * Answers two console commands: one surveys what the player can touch and how it sits on the
 * window, the other reads or sets the size the UI lays out for. The survey takes either a running
 * full-screen ad alone, or the game's UI with the visible banners on top, and turns each design
 * rect into window px as it is collected. It then checks the collected rects against the window
 * and against each other, so the index lists refer to the order of collection. The commands keep
 * no state of their own.
 */
#include "app/ui_commands.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/ads/ad_layout.h"
#include "engine/ads/ad_size.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_draw_order.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"
#include "engine/vehicle/on_screen_control.h"

namespace app {
namespace {

using engine::GameObject;
using engine::PixelRect;
using engine::Vec2;

// Overlaps smaller than this (window px) are rounding, not layout.
constexpr float kTolerance = 0.5f;

// The rects must share more than the tolerance on both axes. With `a` ending at x = 100, a `b`
// starting at 99.6 only touches it (100.1 is not below 100), while one starting at 99 overlaps
// (99.5 is).
bool Intersect(const PixelRect& a, const PixelRect& b) {
    return a.min.x + kTolerance < b.max.x && b.min.x + kTolerance < a.max.x &&
           a.min.y + kTolerance < b.max.y && b.min.y + kTolerance < a.max.y;
}

// Each edge of `inner` may stick out by up to the tolerance: a right edge at 800.5 still counts as
// inside a window 800 wide, one at 801 does not.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.min.x + kTolerance >= outer.min.x && inner.min.y + kTolerance >= outer.min.y &&
           inner.max.x <= outer.max.x + kTolerance && inner.max.y <= outer.max.y + kTolerance;
}

// Looks at the object's own components, not its children's. With `catchingHits` a graphic counts
// only if it is a raycast target, so a purely decorative one is passed over.
bool HasGraphic(const GameObject& o, bool catchingHits) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const engine::UiGraphic*>(c.get());
            g && g->enabled() && (!catchingHits || g->raycastTarget))
            return true;
    return false;
}

// What kind of element the object is, or null when the player cannot work it.
const char* KindOf(const GameObject& o) {
    // The first match wins: an object with both an InputField and a Button is an input. An input
    // field counts even without a graphic of its own, unlike the other two kinds.
    if (o.GetComponent<engine::InputField>())
        return "input";
    if (o.GetComponent<engine::Button>())
        return HasGraphic(o, false) ? "button" : nullptr;
    if (o.GetComponent<engine::OnScreenControl>())
        return HasGraphic(o, false) ? "control" : nullptr;  // tilt has nothing to touch
    return nullptr;
}

// Starts at the parent, so an object is not its own descendant.
bool IsDescendant(const GameObject& child, const GameObject& ancestor) {
    for (const engine::Transform* t = child.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor)
            return true;
    return false;
}

// The console's name for `o`: bare when no other object carries its name.
std::string ConsoleName(const engine::World& world, const GameObject& o) {
    // The number is the place in FindAll's result, counted from 0: the second of three objects of
    // one name gets #1.
    const std::vector<GameObject*> same = world.FindAll(o.name(), true);
    if (same.size() <= 1)
        return std::string(o.name());
    for (std::size_t k = 0; k < same.size(); ++k)
        if (same[k] == &o)
            return std::string(o.name()) + "#" + std::to_string(k);
    // Reached when the search did not return `o` itself; the bare name is the best left.
    return std::string(o.name());
}

std::string AdName(engine::FullScreenKind kind) {
    switch (kind) {
        case engine::FullScreenKind::Interstitial:
            return "Interstitial";
        case engine::FullScreenKind::Rewarded:
            return "RewardedAd";
        case engine::FullScreenKind::Video:
            return "VideoAd";
        case engine::FullScreenKind::None:
            break;
    }
    return "Ad";
}

// The whole word must be a number: "800px" stops at the p and is refused, as is a value too large
// for int. "-5" parses, and is left to the caller's range check.
std::optional<int> ParsePixels(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

}  // namespace

// Collects the elements back to front first, then compares them pairwise; what is added last is
// taken to be on top.
UiSurvey SurveyUi(engine::Engine& e) {
    UiSurvey survey;
    const engine::DesignScreen& design = engine::DesignScreen::Of(e);
    survey.windowSize = design.WindowSize();
    const engine::WindowFit fit(survey.windowSize);
    const PixelRect window{Vec2(0.0f), survey.windowSize};
    auto add = [&](std::string name, const PixelRect& designRect, const char* kind, int group) {
        survey.elements.push_back({std::move(name), fit.ToWindow(designRect), kind, group});
    };

    const auto* screen = e.Find<engine::FullScreenAds>();
    // `show` is null both when the engine has no FullScreenAds and when no ad is running; either
    // way the game's UI is surveyed instead.
    if (const engine::FullScreenShow* show = screen ? screen->current() : nullptr) {
        // A full-screen ad covers the whole window: the game beneath takes no touch.
        add(AdName(show->kind), design.Rect(), "ad", 0);
        // The same group as the creative, so that a control lying on its own ad is not reported as
        // an overlap.
        if (show->closeControl)
            add("AdClose", engine::AdLayout::CloseControl(design.Size()), "adControl", 0);
        if (screen->skipOffered())
            add("AdSkip", engine::AdLayout::SkipControl(design.Size()), "adControl", 0);
    } else {
        const engine::World& world = e.world();
        const std::vector<GameObject*> order = engine::UiDrawOrder::Collect(world);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const GameObject& o = *order[i];
            const char* kind = KindOf(o);
            if (!kind)
                continue;
            // Still in design units, as are the panels it is compared with below; `add` converts
            // to window px at the end.
            const PixelRect r = o.GetComponent<engine::UiRect>()->ScreenRect();
            if (r.width() <= 0.0f || r.height() <= 0.0f)
                continue;
            // Hidden beneath a panel drawn later over the whole of it (a full-screen
            // panel, the loading screen): not shown.
            bool covered = false;
            // Only objects later in the draw order can hide this one. Its own descendants do not
            // count, or a button's label could hide the button. One panel must cover the rect by
            // itself: two that hide half each leave the element in the survey.
            for (std::size_t j = i + 1; j < order.size() && !covered; ++j) {
                const GameObject& above = *order[j];
                if (IsDescendant(above, o) || !HasGraphic(above, true))
                    continue;
                covered = Inside(r, above.GetComponent<engine::UiRect>()->ScreenRect());
            }
            if (!covered)
                add(ConsoleName(world, o), r, kind, -1);
        }
        // Banner views are drawn over the game's UI.
        if (const auto* display = e.Find<engine::DisplayAds>()) {
            // Each visible banner gets a group of its own, so two banners lying on each other are
            // still reported.
            int group = 0;
            for (const engine::BannerView* banner : display->Banners())
                if (banner->visible())
                    add(std::string(engine::AdSizeName(banner->size())),
                        banner->designRect(design.Size()), "ad", group++);
        }
    }

    for (std::size_t i = 0; i < survey.elements.size(); ++i) {
        const UiElement& a = survey.elements[i];
        if (!Inside(a.rect, window))
            survey.outside.push_back(i);
        // Starting after `i` gives each pair once, with the lower element first.
        for (std::size_t j = i + 1; j < survey.elements.size(); ++j) {
            const UiElement& b = survey.elements[j];
            // The game's elements all carry -1, so without the >= 0 test they would pass as one
            // group and their overlaps would be lost.
            if (a.group >= 0 && a.group == b.group)
                continue;  // one ad's own controls
            if (Intersect(a.rect, b.rect))
                survey.overlaps.emplace_back(i, j);
        }
    }
    return survey;
}

// Both commands hold `e` by reference, so the engine must outlive their use. They return an error
// text, or nothing on success.
void RegisterUiCommands(Console& console, engine::Engine& e) {
    console.AddCommand(
        "ui", [&e](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            if (!a.words.empty())
                return "usage: ui";
            const UiSurvey s = SurveyUi(e);
            // One decimal, worked out in double: 12.34 becomes 123.4, then 123, then 12.3. Rounded
            // in float, the value would pick up stray digits when widened.
            auto round = [](float v) { return std::round(double(v) * 10.0) / 10.0; };
            out["size"] = Console::Json::array({int(s.windowSize.x), int(s.windowSize.y)});
            Console::Json elements = Console::Json::array();
            for (const UiElement& el : s.elements)
                elements.push_back(
                    {{"name", el.name},
                     {"rect",
                      Console::Json::array({round(el.rect.min.x), round(el.rect.min.y),
                                            round(el.rect.width()), round(el.rect.height())})},
                     {"kind", el.kind}});
            out["elements"] = std::move(elements);
            Console::Json overlaps = Console::Json::array();
            for (auto [i, j] : s.overlaps)
                overlaps.push_back(Console::Json::array({s.elements[i].name, s.elements[j].name}));
            out["overlaps"] = std::move(overlaps);
            Console::Json outside = Console::Json::array();
            for (std::size_t i : s.outside)
                outside.push_back(s.elements[i].name);
            out["outside"] = std::move(outside);
            return std::nullopt;
        });
    console.AddCommand(
        "window", [&e](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            engine::DesignScreen& design = engine::DesignScreen::Of(e);
            if (a.words.empty()) {
                const Vec2 size = design.WindowSize();
                out["size"] = Console::Json::array({int(size.x), int(size.y)});
                return std::nullopt;
            }
            // A wrong number of words gives the same empty values as a word that is no number, so
            // one test below answers both.
            const auto w = a.words.size() == 2 ? ParsePixels(a.words[0]) : std::nullopt;
            const auto h = a.words.size() == 2 ? ParsePixels(a.words[1]) : std::nullopt;
            if (!w || !h)
                return "usage: window W H";
            // Both ends are allowed: 64 and 8192 pass, 63 and 8193 do not. Negative numbers end
            // here too.
            if (*w < kMinWindowPixels || *h < kMinWindowPixels || *w > kMaxWindowPixels ||
                *h > kMaxWindowPixels)
                return "window size out of range (" + std::to_string(kMinWindowPixels) + " to " +
                       std::to_string(kMaxWindowPixels) + " px)";
            design.SetWindowSize(Vec2(float(*w), float(*h)));
            out["size"] = Console::Json::array({*w, *h});
            return std::nullopt;
        });
}

}  // namespace app
