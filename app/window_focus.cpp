/*
 * Lists the spots a click could take right now and keeps one of them as the focus between frames.
 * What is kept is only the focused button, its last rect and two flags; Step and rect build the
 * list afresh through Targets and look the focus up in it through Current. Despite its getter-like
 * name, rect also changes state: it moves a focus whose target is gone, and both Step and
 * ClickPoint go through it before they rely on the focus.
 */
#include "app/window_focus.h"

#include <cmath>
#include <limits>

#include "engine/ads/ad_layout.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"

namespace app {

std::vector<MenuFocus::Target> MenuFocus::Targets(engine::Engine& e) {
    std::vector<Target> targets;
    // An ad on show hides the game's buttons from the list even when it offers no control yet, so
    // the list can be empty here.
    if (auto* screen = e.Find<engine::FullScreenAds>(); screen && screen->IsShowing()) {
        const engine::FullScreenShow* show = screen->current();
        if (show && show->closeControl)
            targets.push_back({engine::AdLayout::CloseControl(engine::DesignScreen::Of(e).Size()), nullptr});
        if (screen->skipOffered())
            targets.push_back({engine::AdLayout::SkipControl(engine::DesignScreen::Of(e).Size()), nullptr});
        return targets;
    }
    for (const auto& object : e.world().objects()) {
        engine::GameObject& o = *object;
        if (!o.activeInHierarchy())
            continue;
        auto* button = o.GetComponent<engine::Button>();
        auto* rect = o.GetComponent<engine::UiRect>();
        if (!button || !rect || !button->CanClick())
            continue;
        const engine::PixelRect r = rect->ScreenRect();
        if (r.width() <= 0.0f || r.height() <= 0.0f)
            continue;
        // The centre is the very point ClickPoint later returns, so a half-covered button counts
        // as long as its centre is free.
        if (engine::UiHitTest::Raycast(e.world(), r.center()).button != button)
            continue;  // something drawn over it would take the click
        targets.push_back({r, button});
    }
    return targets;
}

std::optional<MenuFocus::Target> MenuFocus::Current(engine::Engine& /*engine*/,
                                                    const std::vector<Target>& targets) {
    for (const Target& t : targets) {
        // A button is matched by pointer and keeps the focus while it moves; an ad's control has
        // no pointer, so its rect must be exactly the same.
        if (onAd_ ? (!t.button && t.rect == adRect_) : (t.button && button_ == t.button))
            return t;
    }
    return std::nullopt;
}

void MenuFocus::Step(engine::Engine& e, FocusStep step) {
    if (shown_)
        rect(e);  // a focus whose button went away moves to the nearest one first
    const std::vector<Target> targets = Targets(e);
    // Set even when the list is empty: rect() then finds a target as soon as one appears.
    shown_ = true;
    if (targets.empty())
        return;
    const std::optional<Target> current = Current(e, targets);
    const Target* pick = nullptr;
    if (!current) {
        pick = &targets.front();
    } else {
        // The nearest target whose centre lies in the direction of the step (within 60°
        // either side), sideways distance counting double.
        const engine::Vec2 from = current->rect.center();
        engine::Vec2 dir(0.0f);
        // Design y grows downwards, so Up is negative.
        switch (step) {
            case FocusStep::Up:
                dir = {0, -1};
                break;
            case FocusStep::Down:
                dir = {0, 1};
                break;
            case FocusStep::Left:
                dir = {-1, 0};
                break;
            case FocusStep::Right:
                dir = {1, 0};
                break;
        }
        float best = std::numeric_limits<float>::max();
        for (const Target& t : targets) {
            const engine::Vec2 d = t.rect.center() - from;
            const float along = d.x * dir.x + d.y * dir.y;
            const float across = std::fabs(d.x * dir.y - d.y * dir.x);
            // The first test also drops the current target itself, whose distance is 0. Stepping
            // Right from (100, 100), a target at (200, 150) has along 100 and across 50, scoring
            // 200; one at (250, 100) scores 150 and wins although it is farther away.
            if (along <= 1.0f || across > along * 1.74f)
                continue;
            const float score = along + 2.0f * across;
            if (score < best) {
                best = score;
                pick = &t;
            }
        }
        if (!pick)
            return;  // nothing that way: the focus stays
    }
    button_ = pick->button;
    onAd_ = pick->button == nullptr;
    adRect_ = pick->rect;
}

std::optional<engine::Vec2> MenuFocus::ClickPoint(engine::Engine& e) {
    if (auto r = rect(e))
        return r->center();
    return std::nullopt;
}

std::optional<engine::PixelRect> MenuFocus::rect(engine::Engine& e) {
    if (!shown_)
        return std::nullopt;
    const std::vector<Target> targets = Targets(e);
    if (std::optional<Target> t = Current(e, targets)) {
        adRect_ = t->rect;  // where the focus is, for when its button goes away
        return t->rect;
    }
    // The old focus is kept while nothing can take it, so it can come back with its button.
    if (targets.empty())
        return std::nullopt;
    // The focused button went away (a panel closed or opened): the target nearest to
    // where it was takes the focus.
    const Target* nearest = &targets.front();
    float best = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        const engine::Vec2 d = t.rect.center() - adRect_.center();
        // Squared distance is enough for comparing.
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = &t;
        }
    }
    button_ = nearest->button;
    onAd_ = nearest->button == nullptr;
    adRect_ = nearest->rect;
    return nearest->rect;
}

}  // namespace app
