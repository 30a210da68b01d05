#include "content/scenes/control_settings_ui.h"

#include <string>

#include "content/ui/widgets.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/driving/control_settings_panel.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using game::ControlSetting;
using game::ControlSettingsPanel;
using namespace ui;

// The card: two columns of four rows in landscape (Done in the second column's free
// slot), hung from the top so that it ends above the medium rectangle's slot at the
// bottom-left and starts below the banner's at the top; one column of seven upright,
// Done under it, in the middle of the screen.
constexpr float kRowHeight = 125.0f;
constexpr float kFirstRow = 180.0f;  // below the title and the note
constexpr float kColumnWidth = 760.0f;
constexpr float kMargin = 60.0f;
constexpr int kRowsPerColumn = 4;
constexpr float kCardTop = 120.0f;
constexpr Vec2 kLandscapeCard{2 * kColumnWidth + 3 * kMargin, kFirstRow + 4 * kRowHeight + 10};
constexpr Vec2 kPortraitCard{kColumnWidth + 2 * kMargin, kFirstRow + 7 * kRowHeight + 170};
// In each row the caption takes the left of the column and the setting's controls the
// rest, all starting at one line and ending at the column's edge, whatever their kind.
constexpr float kControlsAt = 370.0f;
constexpr float kControlsWidth = kColumnWidth - kControlsAt;
constexpr float kStepButton = 110.0f;  // the - and + buttons, square

const char* Caption(std::string_view name) {
    if (name == "steerSensitivity")
        return "Steering speed";
    if (name == "steerReturn")
        return "Return speed";
    if (name == "tiltDeadZone")
        return "Tilt dead zone";
    if (name == "tiltCalibration")
        return "Tilt level";
    if (name == "leftHanded")
        return "Left-handed";
    if (name == "cameraDistance")
        return "Camera distance";
    return "Auto reverse";
}

// "SteerSensitivity" from the store key: the buttons' argument.
std::string Argument(const ControlSetting& s) {
    return std::string(s.key);
}

// Places `obj` at `x`, `y` from the card's top-left in landscape and at `px`, `py` upright.
GameObject& At(GameObject& obj, Vec2 landscape, Vec2 portrait, Vec2 size) {
    auto* r = obj.GetComponent<engine::UiRect>();
    r->SetAnchor({0, 0});
    r->pivot = {0, 0};
    r->anchoredPosition = landscape;
    r->sizeDelta = size;
    return OnPortrait(obj, {{0, 0}, portrait, size, {0, 0}});
}

}  // namespace

GameObject& BuildControlSettings(engine::Scene& s) {
    GameObject& root = s.CreateObject("ControlSettings");
    auto& panel = root.AddComponent<ControlSettingsPanel>();
    Ref<ControlSettingsPanel> ref(&panel);
    auto call = [ref](auto method) {
        return [ref, method] {
            if (ControlSettingsPanel* p = ref.get())
                method(*p);
        };
    };

    auto& backdrop = FullPanel(s, nullptr, "ControlSettingsPanel", palette::kDim);
    // Opaque: it opens over the pause card, whose buttons must not show through it.
    auto& card =
        Rounded(Panel(s, &backdrop.transform(), "ControlSettingsCard",
                      {{0.5f, 0.0f}, {0, kCardTop}, kLandscapeCard, {0.5f, 0.0f}}, palette::kCard),
                28.0f);
    OnPortrait(card, {{0.5f, 0.5f}, {0, 0}, kPortraitCard});
    engine::Transform* c = &card.transform();
    Label(s, c, "ControlSettingsTitle", {{0.5f, 0.0f}, {0, 15}, {900, 100}, {0.5f, 0.0f}},
          "Controls", 72.0f, palette::kAccent);
    // What the last press did, under the title.
    auto& note =
        Label(s, c, "ControlSettingsNote", {{0.5f, 0.0f}, {0, 115}, {900, 50}, {0.5f, 0.0f}}, "",
              34.0f, palette::kMuted);
    panel.Note = note.GetComponent<engine::Text>();

    for (std::size_t i = 0; i < game::kControlSettings.size(); ++i) {
        const ControlSetting& setting = game::kControlSettings[i];
        const ControlSetting* sp = &setting;
        const int column = int(i) / kRowsPerColumn, row = int(i) % kRowsPerColumn;
        const Vec2 land(kMargin + float(column) * (kColumnWidth + kMargin),
                        kFirstRow + float(row) * kRowHeight);
        const Vec2 up(kMargin, kFirstRow + float(i) * kRowHeight);
        auto at = [&](GameObject& obj, float dx, Vec2 size) -> GameObject& {
            return At(obj, land + Vec2(dx, 0), up + Vec2(dx, 0), size);
        };
        at(Label(s, c, "SettingLabel", {}, Caption(setting.name), 40.0f, engine::Color::White(),
                 engine::Text::Alignment::Left),
           0, {kControlsAt - 20, 110});
        GameObject* value = nullptr;
        if (setting.kind == ControlSetting::Kind::Switch) {
            // One button that flips it, showing the value.
            auto& toggle = at(Button(s, c, "Toggle" + Argument(setting), {}, "", palette::kButton,
                                     call([sp](ControlSettingsPanel& p) { p.Toggle(*sp); })),
                              kControlsAt, {kControlsWidth, 110});
            value = &Label(s, &toggle.transform(), Argument(setting) + "Value", {}, "", 44.0f);
            value->GetComponent<engine::UiRect>()->Stretch();
        } else if (setting.name == "tiltCalibration") {
            // The way the phone is held now becomes level.
            at(Button(s, c, "CalibrateTilt", {}, "Level now", palette::kButton,
                      call([](ControlSettingsPanel& p) { p.CalibrateTilt(); })),
               kControlsAt, {kControlsWidth - 140, 110});
            value = &at(Label(s, c, Argument(setting) + "Value", {}, "", 44.0f), kColumnWidth - 140,
                        {140, 110});
        } else {
            at(Button(s, c, "Lower" + Argument(setting), {}, "-", palette::kButton,
                      call([sp](ControlSettingsPanel& p) { p.Lower(*sp); })),
               kControlsAt, {kStepButton, 110});
            value = &at(Label(s, c, Argument(setting) + "Value", {}, "", 44.0f),
                        kControlsAt + kStepButton, {kControlsWidth - 2 * kStepButton, 110});
            at(Button(s, c, "Raise" + Argument(setting), {}, "+", palette::kButton,
                      call([sp](ControlSettingsPanel& p) { p.Raise(*sp); })),
               kColumnWidth - kStepButton, {kStepButton, 110});
        }
        panel.Values[i] = value->GetComponent<engine::Text>();
    }
    OnPortrait(Button(s, c, "CloseControlSettings",
                      {{0.0f, 0.0f},
                       {2 * kMargin + kColumnWidth + kControlsAt, kFirstRow + 3 * kRowHeight},
                       {kControlsWidth, 110},
                       {0.0f, 0.0f}},
                      "Done", palette::kGo,
                      call([](ControlSettingsPanel& p) { p.CloseControlSettings(); })),
               {{0.5f, 1.0f}, {0, -40}, {420, 110}, {0.5f, 1.0f}});

    backdrop.SetActive(false);
    panel.Panel = &backdrop;
    return root;
}

}  // namespace content
