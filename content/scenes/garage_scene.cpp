#include "content/scenes/garage_scene.h"

#include <algorithm>
#include <memory>

#include "content/audio/sounds.h"
#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "content/look/icons.h"
#include "content/look/icons_ui.h"
#include "content/look/materials.h"
#include "content/look/surfaces.h"
#include "content/scenes/control_settings_ui.h"
#include "content/scenes/customization_ui.h"
#include "content/scenes/editor_scene.h"
#include "content/scenes/garage_camera.h"
#include "content/scenes/level_grid.h"
#include "content/scenes/own_levels_page.h"
#include "content/scenes/showroom_room.h"
#include "content/scenes/vehicle_builder.h"
#include "content/ui/screen_layout.h"
#include "content/ui/showroom_label.h"
#include "content/ui/widgets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/customization/car_custom_manager.h"
#include "game/driving/control_settings_panel.h"
#include "game/garage/main_menu.h"
#include "game/startup/scene_list.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using game::MainMenu;
using namespace ui;

// Height of the banner's strip at the top of a portrait garage (the banner is 90 px tall),
// and how much lower the settings column sits in portrait, under the taller top bar.
constexpr float kBannerStrip = 100.0f;
constexpr float kSettingsDrop = kBannerStrip;
// Portrait: "Levels" and the shop's button share a row above "Play".
constexpr ui::Place kPortraitLevelsButton{{0.5f, 1.0f}, {-250, -210}, {460, 110}, {0.5f, 1.0f}};
constexpr ui::Place kPortraitShopButton{{0.5f, 1.0f}, {250, -210}, {460, 110}, {0.5f, 1.0f}};
// Portrait: the car's name plate sits above the two rows (its top, from the bottom edge).
constexpr float kPortraitPlateTop = -490.0f;
// The showroom camera's picture on an upright screen: moved down a little, clear of the
// settings column; moved up while the shop is open (engine/render/camera.h).
constexpr float kShowroomLensShift = -0.12f;
constexpr float kShowroomLensShiftWhileShopping = 0.35f;
constexpr engine::UiRect::Placement kPortraitPlate{
    {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, kPortraitPlateTop}, {1000, 130}};
// ... and while the shop is open, at the top under the top bar.
constexpr engine::UiRect::Placement kPortraitPlateWhileShopping{
    {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 150 + kBannerStrip + 30}, {1000, 130}};
// Landscape: the browse arrows end the bottom row, either side of Levels, Play and the
// shop's button (centres this far from the middle, design px). Beside the car they lay
// over the long cars' ends as the camera orbits.
constexpr float kBrowseArrowX = 615.0f;
// The car's blurb: nearly white (a grey was lost on the yellow ring).
constexpr engine::Color kBlurbColour{0.90f, 0.92f, 0.95f, 1.0f};
constexpr const char* kPrivacyUrl = "https://spoton.game/privacy";

game::MainMenu& Menu(engine::Scene& s) {
    return *s.Find("MainMenu")->GetComponent<MainMenu>();
}

// A wired call to the menu, plus the click sound `sound` (-1: none).
std::function<void()> Call(Ref<MainMenu> menu, std::function<void(MainMenu&)> action,
                           int sound = 0) {
    return [menu, action = std::move(action), sound] {
        MainMenu* m = menu.get();
        if (!m)
            return;
        if (sound >= 0)
            m->PlaySoundOnClick(sound);
        action(*m);
    };
}

void BuildController(engine::Scene& s) {
    auto& menu = s.CreateObject("MainMenu").AddComponent<MainMenu>();
    try {
        const auto vehicles = LoadAllVehicles();
        menu.Vehicles = MakeVehicleTemplates(vehicles, VehicleUse::Garage);
        for (const auto& v : vehicles) {
            menu.Price.push_back(v.price);
            menu.UnlockAt.push_back(v.unlockAt);
        }
        for (std::size_t i = 0; i < LoadAllLevels().size(); ++i)
            menu.Content.emplace_back();
    } catch (const DataError& e) {
        engine::Log::Error(std::string("garage: ") + e.what());
    }

    // The showroom: a floor, and the spot the shown vehicle stands on.
    auto& floor = s.CreateObject("ShowroomFloor");
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    auto& floorCollider = floor.AddComponent<engine::BoxCollider>();
    floorCollider.SetSize({30, 1, 30});
    auto& floorLook = floor.AddComponent<engine::MeshRenderer>();
    {
        // Polished floor tiles; the box's top is the floor, its base a metre down.
        engine::Mesh mesh =
            look::TiledBox({30, 1, 30}, look::SurfaceTile(look::Surface::GarageFloor));
        for (auto& p : mesh.positions)
            p.y -= 0.5f;
        floorLook.mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
    }
    floorLook.material = look::SurfaceMaterial(s.engine(), look::Surface::GarageFloor);
    auto& spot = s.CreateObject("VehicleSpawnPoint");
    spot.transform().SetLocalEulerAngles({0, 35, 0});
    menu.VehicleSpawnPoint = &spot;
    // The showroom's light comes from over the camera's shoulder.
    auto& sun = s.CreateObject("ShowroomSun");
    sun.transform().SetLocalEulerAngles({50, 140, 0});
    // Indoors the lamp strips light the room from everywhere: more even light than
    // outside, less of it from the one direction.
    auto& light = sun.AddComponent<engine::Light>();
    light.ambientColor = {0.44f, 0.45f, 0.48f, 1.0f};
    light.intensity = 0.65f;
    auto& camera = s.CreateObject("ShowroomCamera");
    camera.transform().SetLocalPose({-4.2f, 2.0f, 5.6f}, {12, 143, 0});
    MakeShowroomCamera(camera);
    // Upright, the car is drawn below the settings column (and above it while the shop
    // takes the lower half, see the shop's button).
    camera.GetComponent<engine::Camera>()->portraitLensShift = kShowroomLensShift;
    BuildShowroomPillars(s);
    BuildShowroomRoom(s);

    auto& effects = s.CreateObject("AudioSource");
    menu.AudioSource = &effects.AddComponent<engine::AudioSource>();
    auto& music = s.CreateObject("Music");
    auto& musicSource = music.AddComponent<engine::AudioSource>();
    musicSource.clip = Sounds::Get(s.engine(), "GarageMusic");
    musicSource.loop = true;
    musicSource.volume = 0.5f;
    menu.Music = &musicSource;
    menu.Purchase = Sounds::Get(s.engine(), "Purchase");
    menu.CoinCountLong = Sounds::Get(s.engine(), "CoinCountLong");
    for (const char* name : {"Click0", "Click1", "Click2", "Click3"})
        menu.audioClips.push_back(Sounds::Get(s.engine(), name));
}

// A settings widget: at its landscape place, kSettingsDrop lower in portrait.
GameObject& InColumn(GameObject& obj) {
    const auto* r = obj.GetComponent<engine::UiRect>();
    return OnPortrait(obj, {r->anchorMin, r->anchoredPosition + engine::Vec2(0, kSettingsDrop),
                            r->sizeDelta, r->pivot});
}

// "Levels" and "Play" both open the level grid (built on its first opening).
std::function<void()> OpenLevels(Ref<MainMenu> ref, engine::Scene& s) {
    return [ref, &s] {
        if (!ref)
            return;
        ref->PlaySoundOnClick(0);
        OpenLevelGrid(s);
    };
}

// The top bar (title, coins) and the settings column's panel; returns the column, which
// the settings widgets hang off.
engine::Transform& BuildTopBar(engine::Scene& s, engine::Transform* t, MainMenu& menu) {
    // Top bar: title, coins, levels, settings and small commands. The banner shows at the
    // top centre: in landscape between the title and the coins; in portrait (no room
    // beside it) above them, the bar growing by the banner's strip.
    auto& topBar = Panel(s, t, "TopBar", {}, palette::kBar);
    StretchAcrossTop(topBar, 0, 150);
    topBar.GetComponent<engine::UiRect>()->portrait =
        engine::UiRect::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150 + kBannerStrip}};
    // The settings column on the left; its widgets sit on the screen (not in the panel),
    // each kSettingsDrop lower in portrait, under the taller top bar.
    // Everything of the settings column hangs off one full-screen group, so the portrait
    // shop (which needs the room) can put it away at once.
    auto& column = s.CreateObject("SettingsColumn", t);
    column.AddComponent<engine::UiRect>().Stretch();
    engine::Transform* sc = &column.transform();
    auto& settings =
        Panel(s, sc, "SettingsPanel", {{0.0f, 0.0f}, {20, 170}, {370, 670}, {0, 0}}, palette::kBar);
    settings.GetComponent<engine::Image>()->raycastTarget = false;
    Rounded(settings);
    // In portrait Quit joins the column (its bottom-left corner belongs to the buttons).
    OnPortrait(settings, {{0.0f, 0.0f}, {20, 170 + kSettingsDrop}, {370, 760}, {0, 0}});
    OnPortrait(Label(s, t, "GarageTitle", {{0.0f, 0.0f}, {60, 30}, {500, 90}, {0, 0}}, "Garage",
                     72.0f, palette::kAccent, engine::Text::Alignment::Left),
               {{0.0f, 0.0f}, {60, 30 + kBannerStrip}, {500, 90}, {0, 0}});
    OnPortrait(Icon(s, t, "CoinIcon", {{1.0f, 0.0f}, {-320, 40}, {70, 70}, {1, 0}},
                    look::UiIconSprite(look::UiIcon::Coin)),
               {{1.0f, 0.0f}, {-320, 40 + kBannerStrip}, {70, 70}, {1, 0}});
    auto& coins = Label(s, t, "TotalCoins", {{1.0f, 0.0f}, {-60, 35}, {250, 80}, {1, 0}}, "0",
                        60.0f, engine::Color::White(), engine::Text::Alignment::Right);
    OnPortrait(coins, {{1.0f, 0.0f}, {-60, 35 + kBannerStrip}, {250, 80}, {1, 0}});
    menu.TotalCoins = coins.GetComponent<engine::Text>();
    return column.transform();
}

// The music and sound switches, free coins, rate, privacy, quit and the control schemes.
void BuildSettingsColumn(engine::Scene& s, engine::Transform* sc, MainMenu& menu) {
    Ref<MainMenu> ref(&menu);
    for (int on = 0; on < 2; ++on) {
        // [0] shows while the music is on and turns it off; [1] the other way round.
        // The note and the loudspeaker say which is which; the caption says how it is.
        auto& m = InColumn(IconButton(
            s, sc, "MusicSystem" + std::to_string(on), {{0.0f, 0.0f}, {40, 575}, {160, 70}, {0, 0}},
            look::UiIconSprite(on == 0 ? look::UiIcon::Music : look::UiIcon::MusicOff),
            on == 0 ? "On" : "Off", on == 0 ? palette::kButton : palette::kPanel,
            Call(ref, [on](MainMenu& mm) { mm.MusicSystem(on); })));
        menu.MusicButton[std::size_t(on)] = &m;
        auto& snd = InColumn(
            IconButton(s, sc, "SoundSystem" + std::to_string(on),
                       {{0.0f, 0.0f}, {210, 575}, {160, 70}, {0, 0}},
                       look::UiIconSprite(on == 0 ? look::UiIcon::Sound : look::UiIcon::SoundOff),
                       on == 0 ? "On" : "Off", on == 0 ? palette::kButton : palette::kPanel,
                       Call(ref, [on](MainMenu& mm) { mm.SoundSystem(on); })));
        menu.SoundButton[std::size_t(on)] = &snd;
    }
    InColumn(IconButton(s, sc, "OnClickRewardCoinInMenu",
                        {{0.0f, 0.0f}, {40, 660}, {330, 75}, {0, 0}},
                        look::UiIconSprite(look::UiIcon::Play), "Free coins", palette::kAccent,
                        Call(ref, [](MainMenu& mm) { mm.OnClickRewardCoinInMenu(); })));

    InColumn(Button(s, sc, "RateUs", {{0.0f, 0.0f}, {40, 750}, {160, 70}, {0, 0}}, "Rate us",
                    palette::kPanel, Call(ref, [](MainMenu& mm) { mm.RateUs(); })));
    InColumn(Button(s, sc, "OpenLink", {{0.0f, 0.0f}, {210, 750}, {160, 70}, {0, 0}}, "Privacy",
                    palette::kPanel, Call(ref, [](MainMenu& mm) { mm.OpenLink(kPrivacyUrl); })));
    OnPortrait(Button(s, sc, "ExitApp", {{0.0f, 1.0f}, {40, -40}, {160, 70}, {0, 1}}, "Quit",
                      palette::kPanel, Call(ref, [](MainMenu& mm) { mm.ExitApp(); })),
               {{0.0f, 0.0f}, {40, 840 + kSettingsDrop}, {160, 70}, {0, 0}});

    // Control schemes: the widgets are scaled 4x (5x when chosen) from a quarter size.
    InColumn(Icon(s, sc, "ControlsIcon", {{0.0f, 0.0f}, {46, 192}, {46, 46}, {0, 0}},
                  look::UiIconSprite(look::UiIcon::Settings), palette::kMuted));
    InColumn(Label(s, sc, "ControlsTitle", {{0.0f, 0.0f}, {104, 190}, {260, 50}, {0, 0}},
                   "Controls", 36.0f, palette::kMuted, engine::Text::Alignment::Left));
    const char* captions[3] = {"Buttons", "Wheel", "Tilt"};
    for (int i = 0; i < 3; ++i) {
        auto& widget = InColumn(Button(s, sc, "SetControls" + std::to_string(i),
                                       {{0.0f, 0.0f}, {50, 255 + 100 * float(i)}, {50, 18}, {0, 0}},
                                       captions[i], engine::Color::White(),
                                       Call(ref, [i](MainMenu& mm) { mm.SetControls(i); })));
        widget.transform().Find("Caption")->gameObject().GetComponent<engine::Text>()->color =
            palette::kNight;
        widget.transform().SetLocalScale(engine::Vec3(4.0f));
        menu.ControlsButtons[std::size_t(i)] = &widget;
    }
    // The controls' own settings, beside the schemes.
    InColumn(Button(s, sc, "OpenControlSettings", {{0.0f, 0.0f}, {270, 255}, {100, 72}, {0, 0}},
                    "Tune", palette::kPanel, [&s] {
                        if (auto* p = game::ControlSettingsPanel::Of(s.engine()))
                            p->OpenControlSettings();
                    }));
}

// The browse arrows either side of the bottom row.
void BuildBrowseArrows(engine::Scene& s, engine::Transform* t, Ref<MainMenu> ref) {
    // The showroom: browse arrows, the name plate, play, buy and the lock panel.
    // The browse arrows either side of the bottom row; in portrait at the screen's sides,
    // either side of the car's name. A browse replaces the car on show: the camera follows
    // the new one.
    GameObject* cameraObject = s.Find("ShowroomCamera");
    const Ref<GameObject> camera(cameraObject);
    auto browse = [camera](void (MainMenu::*step)()) {
        return [camera, step](MainMenu& mm) {
            (mm.*step)();
            if (GameObject* c = camera.get(); c && mm.VehicleSpawned)
                AimShowroomCamera(*c, *mm.VehicleSpawned);
        };
    };
    OnPortrait(IconButton(s, t, "Prev", {{0.5f, 1.0f}, {-kBrowseArrowX, -115}, {110, 130}},
                          look::UiIconSprite(look::UiIcon::ChevronLeft), "", palette::kButton,
                          Call(ref, browse(&MainMenu::Prev), 1)),
               {{0.0f, 1.0f}, {30, kPortraitPlateTop - 65}, {110, 160}, {0, 0.5f}});
    OnPortrait(IconButton(s, t, "Next", {{0.5f, 1.0f}, {kBrowseArrowX, -115}, {110, 130}},
                          look::UiIconSprite(look::UiIcon::ChevronRight), "", palette::kButton,
                          Call(ref, browse(&MainMenu::Next), 1)),
               {{1.0f, 1.0f}, {-30, kPortraitPlateTop - 65}, {110, 160}, {1, 0.5f}});
}

// The car's name plate and blurb.
void BuildNamePlate(engine::Scene& s, engine::Transform* t) {
    auto& plate = s.CreateObject("ShowroomPlate", t);
    auto& plateRect = plate.AddComponent<engine::UiRect>();
    plateRect.SetAnchor({0.5f, 1.0f});
    plateRect.pivot = {0.5f, 1.0f};
    plateRect.anchoredPosition = {0, -200};
    plateRect.sizeDelta = {1000, 130};
    // In portrait above the two rows of buttons.
    plateRect.portrait = kPortraitPlate;
    auto& label = plate.AddComponent<ShowroomLabel>();
    // White on a dark rim: the plate lies over the yellow ring and the light floor.
    label.nameLabel = Label(s, &plate.transform(), "VehicleName",
                            {{0.5f, 0.0f}, {0, 0}, {1000, 70}, {0.5f, 0.0f}}, "", 60.0f)
                          .GetComponent<engine::Text>();
    label.nameLabel->outline = palette::kNight;
    label.blurbLabel =
        Label(s, &plate.transform(), "VehicleBlurb",
              {{0.5f, 0.0f}, {0, 75}, {1000, 50}, {0.5f, 0.0f}}, "", 32.0f, kBlurbColour)
            .GetComponent<engine::Text>();
    label.blurbLabel->outline = palette::kNight;
    try {
        for (const auto& v : LoadAllVehicles()) {
            label.names.push_back(v.name);
            label.blurbs.push_back(v.blurb);
        }
    } catch (const DataError&) {
        // Logged when the controller was built.
    }
}

// Play, buy and the lock panel, in the middle of the bottom row.
void BuildBuyRow(engine::Scene& s, engine::Transform* t, MainMenu& menu,
                 const std::function<void()>& openLevels) {
    auto& play = Button(s, t, "Play", {{0.5f, 1.0f}, {0, -50}, {420, 130}, {0.5f, 1.0f}}, "Play",
                        palette::kGo, openLevels);
    menu.Play = play.GetComponent<engine::Button>();
    auto& buy = Button(s, t, "BuyButton", {{0.5f, 1.0f}, {0, -50}, {420, 130}, {0.5f, 1.0f}}, "",
                       palette::kAccent, nullptr);
    menu.PriceText = Label(s, &buy.transform(), "PriceText", {{0.5f, 0.5f}, {0, 0}, {420, 90}},
                           "Price 0", 52.0f, palette::kNight)
                         .GetComponent<engine::Text>();
    buy.SetActive(false);
    menu.BuyButton = &buy;
    auto& lockInfo = Panel(s, t, "UnlockCarInfo",
                           {{0.5f, 1.0f}, {0, -200}, {760, 80}, {0.5f, 1.0f}}, palette::kBar);
    Rounded(lockInfo, 16.0f);
    OnPortrait(lockInfo, {{0.5f, 1.0f}, {0, -580}, {760, 80}, {0.5f, 1.0f}});
    Label(s, &lockInfo.transform(), "UnlockCarText", {{0.5f, 0.5f}, {0, 0}, {760, 70}},
          "Locked: buy it with coins, or keep winning levels", 32.0f, palette::kMuted);
    lockInfo.SetActive(false);
    menu.UnlockCarInfo = &lockInfo;
}

void BuildMenu(engine::Scene& s) {
    MainMenu& menu = Menu(s);
    Ref<MainMenu> ref(&menu);
    look::RegisterUiIcons(s.engine());
    auto& screen = s.CreateObject("GarageScreen");
    screen.AddComponent<engine::UiRect>().Stretch();
    engine::Transform* t = &screen.transform();
    engine::Transform* sc = &BuildTopBar(s, t, menu);
    const std::function<void()> openLevels = OpenLevels(ref, s);
    // The bottom row: Levels, Play and the shop's button. In portrait Play keeps the
    // bottom centre and the other two make a row above it.
    OnPortrait(Button(s, t, "OnPlay", {{0.5f, 1.0f}, {-390, -60}, {300, 110}, {0.5f, 1.0f}},
                      "Levels", palette::kButton, openLevels),
               kPortraitLevelsButton);
    // The level editor, in the corner opposite Quit (beside Play when upright).
    OnPortrait(IconButton(s, t, "OpenEditor", {{1.0f, 1.0f}, {-40, -60}, {230, 110}, {1, 1}},
                          look::UiIconSprite(look::UiIcon::Edit), "Editor", palette::kButton,
                          [ref, &s] {
                              if (ref)
                                  ref->PlaySoundOnClick(0);
                              OpenEditor(s);
                          }),
               {{1.0f, 1.0f}, {-30, -60}, {240, 110}, {1, 1}});
    BuildSettingsColumn(s, sc, menu);
    BuildBrowseArrows(s, t, ref);
    BuildNamePlate(s, t);
    BuildBuyRow(s, t, menu, openLevels);
}

}  // namespace

engine::SceneDefinition GarageScene() {
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kGarageName);
    def.buildSteps.push_back([](engine::Scene& s) { BuildController(s); });
    def.buildSteps.push_back([](engine::Scene& s) { BuildMenu(s); });
    def.buildSteps.push_back([](engine::Scene& s) {
        BuildCustomization(s, int(Menu(s).Vehicles.size()));
        // The shop opens from the showroom, on the paint list. It fits the car on show, so
        // the browse arrows are put away while it is open (the right one would sit under
        // the panel, and the shop's grid would still show the last car's items): close
        // the shop to pick another car.
        Ref<MainMenu> ref(&Menu(s));
        auto* screen = s.Find("GarageScreen");
        auto arrow = [screen](const char* name) {
            engine::Transform* t = screen ? screen->transform().Find(name) : nullptr;
            return Ref<GameObject>(t ? &t->gameObject() : nullptr);
        };
        const Ref<GameObject> prev = arrow("Prev"), next = arrow("Next");
        // The car's name and blurb move left while the shop is open, into the space between
        // the side panel and the shop (design px).
        const Ref<GameObject> plate = arrow("ShowroomPlate");
        constexpr float kPlateShiftWhileShopping = -115.0f;
        // In portrait the shop takes the screen's width above the buttons: the plate moves up
        // under the top bar and the settings column is put away (the shop and the car need
        // the room).
        const Ref<GameObject> column = arrow("SettingsColumn");
        engine::GameObject* cameraObject = s.Find("ShowroomCamera");
        const Ref<engine::Camera> camera(cameraObject ? cameraObject->GetComponent<engine::Camera>()
                                                      : nullptr);
        auto& customize = Button(
            s, screen ? &screen->transform() : nullptr, "Customize",
            {{0.5f, 1.0f}, {390, -60}, {300, 110}, {0.5f, 1.0f}}, "Paint & rims", palette::kButton,
            [ref, prev, next, plate, column, camera, &s] {
                auto* panel = s.Find("CustomizePanel");
                auto* shop = s.Find("CarCustomManager");
                if (!panel || !ref)
                    return;
                ref->PlaySoundOnClick(0);
                const bool open = !panel->activeSelf();
                panel->SetActive(open);
                for (const Ref<GameObject>& arrow : {prev, next})
                    if (GameObject* a = arrow.get())
                        a->SetActive(!open);
                const bool portrait = engine::DesignScreen::Of(s.engine()).Portrait();
                if (GameObject* c = column.get())
                    c->SetActive(!(open && portrait));
                if (engine::Camera* c = camera.get())
                    c->portraitLensShift =
                        open ? kShowroomLensShiftWhileShopping : kShowroomLensShift;
                if (GameObject* p = plate.get())
                    if (auto* rect = p->GetComponent<engine::UiRect>()) {
                        rect->anchoredPosition.x = open ? kPlateShiftWhileShopping : 0.0f;
                        if (rect->portrait)
                            rect->portrait = open ? kPortraitPlateWhileShopping : kPortraitPlate;
                    }
                if (open && shop)
                    shop->GetComponent<game::CarCustomManager>()->SpawnColor();
                // A tried item's buy button ("Price 500") sits where Play is: closing the
                // shop gives the showroom its own widgets back.
                if (!open)
                    ref->ShowVehicleOffer();
            });
        OnPortrait(customize, kPortraitShopButton);
    });
    def.buildSteps.push_back([](engine::Scene& s) { BuildLevelGrid(s); });
    def.buildSteps.push_back([](engine::Scene& s) { BuildOwnLevelsPages(s); });
    def.buildSteps.push_back([](engine::Scene& s) { BuildControlSettings(s); });
    return def;
}

}  // namespace content
