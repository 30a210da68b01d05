/*
 * Builds the driving controls as one tree under a stretched root and wires them to the driver and
 * the game manager. Each scheme's controls are created on its own panel and also listed in the
 * driver's schemeControls under that scheme, while the panels go to SchemePanels. The gear buttons
 * bypass the driver and call the GameManager, which in turn receives the D, R and N indicator
 * labels. The driver has to exist before the panels, because they fill its lists as they are
 * built.
 */
#include "content/scenes/onscreen_controls.h"

#include "content/look/icons.h"

#include <string>
#include <vector>

#include "content/data/json_reader.h"
#include "content/data/key_bindings.h"
#include "content/ui/scheme_panels.h"
#include "content/ui/screen_layout.h"
#include "content/ui/widgets.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/joystick_control.h"
#include "engine/vehicle/pedal_control.h"
#include "engine/vehicle/steer_button_control.h"
#include "engine/vehicle/steering_wheel_control.h"
#include "engine/vehicle/tilt_control.h"
#include "game/driving/mirror_layout.h"
#include "game/driving/player_driver.h"
#include "game/level/game_manager.h"

namespace content {
namespace {

using engine::GameObject;
using game::ControlScheme;
using namespace ui;

const engine::Color kGas{palette::kGo.r, palette::kGo.g, palette::kGo.b, 0.85f};
const engine::Color kBrake{palette::kStop.r, palette::kStop.g, palette::kStop.b, 0.85f};
const engine::Color kControl{0.85f, 0.88f, 0.95f, 0.55f};

// An empty container stretched over its parent, so the layout anchors of the controls inside it
// are measured against the same area as the root's.
GameObject& SchemePanel(engine::Scene& s, GameObject& parent, const char* name) {
    GameObject& panel = s.CreateObject(name, &parent.transform());
    panel.AddComponent<engine::UiRect>().Stretch();
    return panel;
}

using Controls = std::vector<engine::Ref<engine::OnScreenControl>>;

// Adds a separate gas and brake pair to one scheme's panel and appends both to that scheme's list.
// It is called once per scheme, so no pedal is shared and a change here reaches all four schemes.
void Pedals(engine::Scene& s, GameObject& panel, ControlScheme scheme, Controls& controls) {
    auto& gas = Panel(s, &panel.transform(), "Gas", layout::kGasPedal, kGas);
    // The tilt scheme's pedals keep the mouse that pressed them: on a desktop it drags
    // sideways from the pedal to tilt.
    const bool keep = scheme == ControlScheme::Tilt;
    auto& gasPedal = gas.AddComponent<engine::PedalControl>(engine::PedalControl::Pedal::Gas);
    gasPedal.keepsItsContact = keep;
    controls.push_back(&gasPedal);
    Label(s, &gas.transform(), "GasCaption", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, "GAS", 40.0f);
    auto& brake = Panel(s, &panel.transform(), "Brake", layout::kBrakePedal, kBrake);
    auto& brakePedal = brake.AddComponent<engine::PedalControl>(engine::PedalControl::Pedal::Brake);
    brakePedal.keepsItsContact = keep;
    controls.push_back(&brakePedal);
    Label(s, &brake.transform(), "BrakeCaption", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, "BRAKE", 36.0f);
}

}  // namespace

GameObject& BuildOnScreenControls(engine::Scene& s, game::GameManager& gm) {
    GameObject& root = s.CreateObject("ControllerPanel");
    root.AddComponent<engine::UiRect>().Stretch();
    auto& driver = root.AddComponent<game::PlayerDriver>();
    try {
        // A data error is only logged: the driver then has no loaded key bindings, but the
        // on-screen controls below are still built.
        driver.keys = LoadKeyBindings();
    } catch (const DataError& e) {
        engine::Log::Error(std::string("driving scene: the keyboard does not drive: ") + e.what());
    }
    // Mirrored for a left-handed player; the chase camera's distance is the player's too.
    driver.mirrored = &root;
    // Without a driving camera in the manager, the driver's camera field is left as it was.
    if (engine::GameObject* camera = gm.DrivingCamera.get())
        driver.camera = camera->GetComponent<engine::ChaseCamera>();
    auto& switcher = root.AddComponent<SchemePanels>();
    switcher.driver = &driver;
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // list, and controls pushed onto it would never reach the driver.
    auto controlsOf = [&driver](ControlScheme scheme) -> Controls& {
        return driver.schemeControls[std::size_t(scheme)];
    };

    GameObject& buttons = SchemePanel(s, root, "TouchButtonsControls");
    auto& left = Panel(s, &buttons.transform(), "SteerLeft", layout::kSteerLeft, kControl);
    controlsOf(ControlScheme::TouchButtons)
        .push_back(
            &left.AddComponent<engine::SteerButtonControl>(engine::SteerButtonControl::Side::Left));
    Label(s, &left.transform(), "LeftCaption", {{0.5f, 0.5f}, {0, 0}, {200, 90}}, "<", 80.0f);
    auto& right = Panel(s, &buttons.transform(), "SteerRight", layout::kSteerRight, kControl);
    controlsOf(ControlScheme::TouchButtons)
        .push_back(&right.AddComponent<engine::SteerButtonControl>(
            engine::SteerButtonControl::Side::Right));
    Label(s, &right.transform(), "RightCaption", {{0.5f, 0.5f}, {0, 0}, {200, 90}}, ">", 80.0f);
    Pedals(s, buttons, ControlScheme::TouchButtons, controlsOf(ControlScheme::TouchButtons));

    GameObject& wheelPanel = SchemePanel(s, root, "SteeringWheelControls");
    // One picture, turned with the control's rotation (children would not turn with it).
    engine::SpriteLibrary::Of(s.engine())
        .Register(look::kSteeringWheelSprite, look::SteeringWheelPicture());
    auto& wheel = Panel(s, &wheelPanel.transform(), "SteeringWheel", layout::kSteeringWheel,
                        {1, 1, 1, 0.85f});
    wheel.GetComponent<engine::Image>()->sprite = look::kSteeringWheelSprite;
    controlsOf(ControlScheme::SteeringWheel)
        .push_back(&wheel.AddComponent<engine::SteeringWheelControl>());
    Pedals(s, wheelPanel, ControlScheme::SteeringWheel, controlsOf(ControlScheme::SteeringWheel));

    GameObject& tiltPanel = SchemePanel(s, root, "TiltControls");
    // The tilt control sits on the panel itself, as it has no picture of its own to press.
    auto& tilt = tiltPanel.AddComponent<engine::TiltControl>();
    controlsOf(ControlScheme::Tilt).push_back(&tilt);
    // The control comes first because its deviceHint is the label's starting text; the label's
    // Text is then handed back so the control can reach it.
    auto& tiltHint = Label(s, &tiltPanel.transform(), "TiltHint", layout::kTiltHint,
                           tilt.deviceHint, 40.0f, palette::kMuted, engine::Text::Alignment::Left);
    tilt.hint = tiltHint.GetComponent<engine::Text>();
    Pedals(s, tiltPanel, ControlScheme::Tilt, controlsOf(ControlScheme::Tilt));

    GameObject& stickPanel = SchemePanel(s, root, "JoystickControls");
    auto& stick = Panel(s, &stickPanel.transform(), "Joystick", layout::kJoystick, kControl);
    auto& joystick = stick.AddComponent<engine::JoystickControl>();
    controlsOf(ControlScheme::Joystick).push_back(&joystick);
    // The knob is a child of the stick, so its position counts from the stick's centre, where it
    // starts.
    auto& knob =
        Panel(s, &stick.transform(), "Knob", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, palette::kAccent);
    joystick.knob = knob.GetComponent<engine::UiRect>();

    switcher.panels = {&buttons, &wheelPanel, &tiltPanel, &stickPanel};

    // Gears: the row above the pedals, R N D from the left (ChangeGear0 is D), with the
    // indicator to their left; mirrored as one group.
    auto& gearRow = s.CreateObject("GearRow", &root.transform());
    auto& rowRect = gearRow.AddComponent<engine::UiRect>();
    rowRect.SetAnchor(layout::kGearRow.anchor);
    rowRect.pivot = layout::kGearRow.pivot;
    rowRect.anchoredPosition = layout::kGearRow.position;
    rowRect.sizeDelta = layout::kGearRow.size;
    gearRow.AddComponent<game::MirrorAsOne>();
    engine::Transform* row = &gearRow.transform();
    // The button handlers outlive this function, so they hold a Ref and test it before each call;
    // a press after the manager is gone does nothing.
    engine::Ref<game::GameManager> ref(&gm);
    // Indexed by the value passed to ChangeGear: 0 is D, 1 is N, 2 is R. The loop's first pass
    // therefore makes ChangeGear2, captioned R, in GearSlot(2). GearSlot(3) is left for the
    // indicator.
    const char* captions[3] = {"D", "N", "R"};
    for (int value : {2, 1, 0}) {
        Button(s, row, "ChangeGear" + std::to_string(value), layout::GearSlot(value),
               captions[value], palette::kButton, [ref, value] {
                   if (ref)
                       ref->ChangeGear(value);
               });
    }
    // The gear in use, on a dark backing: the letter reads on light asphalt and concrete as
    // well as on a dark night lot.
    auto& backing = Rounded(Panel(s, row, "GearBacking", layout::GearSlot(3), palette::kBar));
    // The backing only decorates, so it must not catch presses meant for something behind it.
    backing.GetComponent<engine::Image>()->raycastTarget = false;
    // The indicators are numbered differently from the buttons: Gears[0] is D and Gears[1] is R,
    // although the R button sends 2. All the letters share one slot, so just one should be active
    // at a time; D is the one shown at the start.
    for (int i = 0; i < 2; ++i) {
        auto& indicator = Label(s, row, "Gears", layout::GearSlot(3), i == 0 ? "D" : "R", 64.0f,
                                i == 0 ? palette::kGoText : palette::kWarn);
        indicator.SetActive(i == 0);
        gm.Gears[std::size_t(i)] = &indicator;
    }
    // Neutral has its own field in the manager rather than a place in Gears, and starts hidden
    // because D is showing.
    auto& neutral = Label(s, row, "NeutralGear", layout::GearSlot(3), "N", 64.0f, palette::kAccent);
    neutral.SetActive(false);
    gm.NeutralGear = &neutral;
    return root;
}

}  // namespace content
