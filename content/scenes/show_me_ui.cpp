/*
 * Builds the demonstration's and the ghost's controls onto panels that already stand in the scene,
 * finding each by name. The widgets are handed to the ShowMe and Ghost components through their
 * fields, and presses come back to those components through weakly held references. A panel that
 * isn't found just leaves its buttons out, while both components and the banner are made in any
 * case.
 */
#include "content/scenes/show_me_ui.h"

#include "content/look/icons_ui.h"
#include "content/ui/hud_veil.h"
#include "content/ui/screen_layout.h"
#include "content/ui/widgets.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/ghost.h"
#include "game/level/show_me.h"

namespace content {

using namespace ui;

void BuildShowMe(engine::Scene& s, HudVeil& veil) {
    auto& show = s.CreateObject("ShowMe").AddComponent<game::ShowMe>();
    engine::Ref<game::ShowMe> ref(&show);
    // Turns a ShowMe method into a press handler. The reference is resolved at each press, and a
    // null one makes the press do nothing.
    auto call = [ref](void (game::ShowMe::*method)()) {
        return [ref, method] {
            if (game::ShowMe* m = ref.get())
                (m->*method)();
        };
    };
    const std::string play = look::UiIconSprite(look::UiIcon::Play);

    // On the failed card, between the skip and the bottom row.
    if (engine::GameObject* failed = s.Find("LevelFailed"))
        if (engine::Transform* card = failed->transform().Find("LevelFailedCard"))
            show.FailedButton =
                &IconButton(s, card, "OnClickShowMe", {{0.5f, 0.0f}, {0, 620}, {460, 90}}, play,
                            "Show me", palette::kButton, call(&game::ShowMe::OnClickShowMe));
    // On the pause card, under Restart and Garage, beside the ghost's switch.
    engine::GameObject* pause = s.Find("PausePanel");
    // Stays null when either the panel or its card is absent; both pause-card buttons below depend
    // on it.
    engine::Transform* pauseCard = pause ? pause->transform().Find("PausePanelCard") : nullptr;
    if (pauseCard)
        show.PauseButton =
            &IconButton(s, pauseCard, "OnClickShowMeVideo", {{0.5f, 0.5f}, {-135, 150}, {250, 100}},
                        play, "Show me", palette::kAccent, call(&game::ShowMe::OnClickShowMeVideo));

    // The ghost of the best run, and its switch.
    auto& ghost = s.CreateObject("Ghost").AddComponent<game::Ghost>();
    if (pauseCard) {
        engine::Ref<game::Ghost> ghostRef(&ghost);
        // Offsets of -135 and 135 put the two buttons 270 apart; at 250 wide each, a gap of 20
        // remains.
        auto& toggle = Button(s, pauseCard, "ToggleGhost", {{0.5f, 0.5f}, {135, 150}, {250, 100}},
                              "", palette::kPanel, [ghostRef] {
                                  if (game::Ghost* g = ghostRef.get())
                                      g->ToggleGhost();
                              });
        // The button's own text is empty, so this label is its caption, and the ghost keeps a
        // pointer to it.
        ghost.SwitchCaption = Label(s, &toggle.transform(), "Caption",
                                    {{0.5f, 0.5f}, {0, 0}, {240, 90}}, "Ghost: on", 34.0f)
                                  .GetComponent<engine::Text>();
    }

    engine::GameObject* hud = s.Find("Hud");
    auto& banner = Rounded(Panel(s, hud ? &hud->transform() : nullptr, "DemoBanner",
                                 layout::kDemoBanner.landscape, palette::kBacking));
    OnPortrait(banner, layout::kDemoBanner.portrait);
    // The backing takes no presses, so it doesn't block what lies under it; Stop is a button of
    // its own.
    banner.GetComponent<engine::Image>()->raycastTarget = false;
    show.BannerText =
        Label(s, &banner.transform(), "DemoText", {{0.0f, 0.5f}, {30, 0}, {390, 90}, {0.0f, 0.5f}},
              show.drivingText, 40.0f, palette::kAccent, engine::Text::Alignment::Left)
            .GetComponent<engine::Text>();
    show.StopButton = &Button(s, &banner.transform(), "StopDemonstration",
                              {{1.0f, 0.5f}, {-5, 0}, {230, 110}, {1.0f, 0.5f}}, "Stop",
                              palette::kStop, call(&game::ShowMe::StopDemonstration));
    // Starts hidden; ShowMe gets the banner through its field, and the veil gets it among its
    // controls.
    banner.SetActive(false);
    show.Banner = &banner;
    veil.controls.push_back(&banner);

    // The gear buttons are the autopilot's while it drives.
    if (engine::GameObject* controls = s.Find("ControllerPanel"))
        for (const char* name :
             {"GearRow/ChangeGear0", "GearRow/ChangeGear1", "GearRow/ChangeGear2"})
            if (engine::Transform* gear = controls->transform().Find(name))
                if (auto* button = gear->gameObject().GetComponent<engine::Button>())
                    show.GearButtons.emplace_back(button);
}

}  // namespace content
