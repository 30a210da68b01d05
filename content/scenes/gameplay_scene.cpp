#include "content/scenes/gameplay_scene.h"

#include <functional>
#include <initializer_list>

#include "content/audio/sounds.h"
#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "content/editor/player_levels.h"
#include "content/look/icons.h"
#include "content/look/icons_ui.h"
#include "content/scenes/backdrop_orbit.h"
#include "content/scenes/control_settings_ui.h"
#include "content/scenes/driver_figure.h"
#include "content/scenes/editor_test_drive.h"
#include "content/scenes/level_builder.h"
#include "content/scenes/loading_screen_ui.h"
#include "content/scenes/onscreen_controls.h"
#include "content/scenes/show_me_ui.h"
#include "content/scenes/vehicle_builder.h"
#include "content/ui/hud_veil.h"
#include "content/ui/screen_layout.h"
#include "content/ui/star_row_ui.h"
#include "content/ui/widgets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/chase_camera.h"
#include "game/camera/driving_view.h"
#include "game/camera/rear_camera.h"
#include "game/driving/control_settings_panel.h"
#include "game/level/bay_guide.h"
#include "game/level/game_manager.h"
#include "game/level/parking_sensors.h"
#include "game/level/win_stars.h"
#include "game/startup/scene_list.h"

namespace content {
namespace {

using engine::Ref;
using engine::Text;
using game::GameManager;
using namespace ui;

// The layer of the reversing guide lines: only the rear camera draws it.
constexpr int kGuideLayer = 12;
// The rear camera's picture (16:9) and its name among the UI's pictures.
constexpr int kRearPictureWidth = 512, kRearPictureHeight = 288;
constexpr const char* kRearPictureSprite = "RearCamera";

Ref<Text> TextOf(engine::GameObject& obj) {
    return obj.GetComponent<Text>();
}

// A centred card on a dimmed full-screen backdrop; returns the card.
engine::GameObject& Card(engine::Scene& s, engine::GameObject& backdrop, const char* title,
                         engine::Color titleColor, float height = 720.0f) {
    auto& card = Rounded(Panel(s, &backdrop.transform(), std::string(backdrop.name()) + "Card",
                               {{0.5f, 0.5f}, {0, 0}, {980, height}}, palette::kPanel),
                         28.0f);
    Label(s, &card.transform(), std::string(backdrop.name()) + "Title",
          {{0.5f, 0.0f}, {0, 90}, {900, 110}}, title, 84.0f, titleColor);
    return card;
}

void BuildManagers(engine::Scene& s) {
    auto& gmObject = s.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<GameManager>();
    gm.VehicleSpawnPoint = &s.CreateObject("VehicleSpawnPoint");

    auto& camera = s.CreateObject("DrivingCamera");
    // Reversing, the chase view swings round to look back over the tail.
    camera.AddComponent<engine::ChaseCamera>().lookBackInReverse = true;
    // Depth 0: the win camera (depth 1) takes over. Upright, the picture moves up so the
    // car and the road fill the screen rather than the sky. The reversing guides are for
    // the rear camera's picture only.
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.portraitLensShift = 0.3f;
    lens.cullingMask = ~(1u << kGuideLayer);
    camera.transform().SetLocalPose({0, 3.2f, -7.5f}, {14, 0, 0});
    gm.DrivingCamera = &camera;

    // The views of the driving camera (chase, top, driver), switched by the view button.
    auto& views = s.CreateObject("DrivingView").AddComponent<game::DrivingView>();
    views.DrivingCamera = &camera;
    // The eye of the seated figure: near the top of its head, at its face, so the steering
    // wheel's rim shows along the bottom of the view.
    views.driverEye = {0.0f, kFigureSeatedHeight - 0.04f, 0.14f};

    // The reversing camera: a wide lens on the car's tail filming into a picture, mirrored
    // as a reversing camera's screen shows it; the guide lines on the ground behind.
    auto& rearLens = s.CreateObject("RearCamera");
    auto& rear = rearLens.AddComponent<engine::Camera>();
    rear.targetTexture = std::make_shared<engine::Texture>(kRearPictureSprite, kRearPictureWidth,
                                                           kRearPictureHeight);
    rear.mirror = true;
    rear.fieldOfView = 68.0f;
    rear.nearClipPlane = 0.05f;
    rear.farClipPlane = 60.0f;
    engine::SpriteLibrary::Of(s.engine()).Register(kRearPictureSprite, rear.targetTexture);
    auto& rearCamera = s.CreateObject("ReversingAids").AddComponent<game::RearCamera>();
    rearCamera.Views = &views;
    rearCamera.Lens = &rearLens;
    rearCamera.Guides = &s.CreateObject("ReversingGuides");
    rearCamera.guideLayer = kGuideLayer;
    // The lines' colours in four columns: red, amber, green, and the path's yellow (lamp
    // colours: the renderer brightens unlit surfaces).
    auto colours = std::make_shared<engine::Texture>("ReversingGuideColours", 64, 4);
    const engine::Color columns[4] = {{0.75f, 0.10f, 0.08f, 1},
                                      {0.80f, 0.42f, 0.02f, 1},
                                      {0.20f, 0.70f, 0.25f, 1},
                                      {0.75f, 0.72f, 0.15f, 1}};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 4; ++y)
            colours->SetPixel(x, y, columns[x / 16]);
    rearCamera.GuideMaterial = std::make_shared<engine::Material>("ReversingGuides");
    rearCamera.GuideMaterial->SetMainTexture(colours);

    // The parking sensors, with a source of their own so that a beep never cuts off the
    // game's other sounds.
    auto& sensorsObject = s.CreateObject("ParkingSensors");
    auto& sensors = sensorsObject.AddComponent<game::ParkingSensors>();
    sensors.Views = &views;
    sensors.Beeper = &sensorsObject.AddComponent<engine::AudioSource>();
    sensors.Beep = Sounds::Get(s.engine(), "SensorBeep");
    sensors.Tone = Sounds::Get(s.engine(), "SensorTone");
    // Everything solid but the ground the car drives on, the car itself, the level's
    // triggers and the guide lines.
    sensors.obstacleLayers = ~((1u << kGroundLayer) | (1u << kVehicleLayer) |
                               (1u << kTriggerLayer) | (1u << kGuideLayer));

    auto& effects = s.CreateObject("AudioSource");
    gm.AudioSource = &effects.AddComponent<engine::AudioSource>();
    auto& music = s.CreateObject("TrackSource");
    auto& track = music.AddComponent<engine::AudioSource>();
    track.loop = true;
    track.volume = 0.6f;
    gm.TrackSource = &track;

    gm.DoorOpen = Sounds::Get(s.engine(), "DoorOpen");
    gm.DoorClose = Sounds::Get(s.engine(), "DoorClose");
    for (const char* name : {"GameWin0", "GameWin1", "GameWin2"})
        gm.GameWin.push_back(Sounds::Get(s.engine(), name));
    gm.WinCelebartion = Sounds::Get(s.engine(), "WinCelebartion");
    gm.LoseAudio = Sounds::Get(s.engine(), "LoseAudio");
    gm.CoinCountShort = Sounds::Get(s.engine(), "CoinCountShort");
    for (const char* name : {"Track0", "Track1", "Track2"})
        gm.Tracks.push_back(Sounds::Get(s.engine(), name));
}

// What helps the player find the bay: the hint banner, the cue and the edge marker, all
// worked by the BayGuide (game/level/bay_guide.h).
void BuildBayGuide(engine::Scene& s, engine::GameObject& hud) {
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of(s.engine());
    for (int k = 0; k < look::kBayArrowCount; ++k)
        if (!sprites.Find(look::BayArrowSprite(k)))
            sprites.Register(look::BayArrowSprite(k), look::BayArrowPicture(k));
    engine::Transform* t = &hud.transform();
    auto& guideObject = s.CreateObject("BayGuide", t);
    auto& guide = guideObject.AddComponent<game::BayGuide>();
    for (int k = 0; k < look::kBayArrowCount; ++k)
        guide.ArrowSprites[std::size_t(k)] = look::BayArrowSprite(k);

    const engine::Color backing = palette::kBacking;
    // Their spots on screen: layout::kHintLine and kCue (screen_layout.h).
    auto& banner = Rounded(Panel(s, t, "HintBanner", layout::kHintLine.landscape, backing));
    OnPortrait(banner, layout::kHintLine.portrait);
    banner.GetComponent<engine::Image>()->raycastTarget = false;
    guide.HintTitle =
        TextOf(Label(s, &banner.transform(), "HintTitle", {{0.5f, 0.0f}, {0, 34}, {1000, 50}}, "",
                     40.0f, palette::kAccent));
    guide.HintText = TextOf(
        Label(s, &banner.transform(), "HintText", {{0.5f, 0.0f}, {0, 100}, {1000, 70}}, "", 30.0f));
    guide.HintTitle->shrinkToFit = true;  // an own level's title is the player's
    banner.SetActive(false);
    guide.HintBanner = &banner;

    auto& cue = Rounded(Panel(s, t, "BayCue", layout::kCue.landscape, backing));
    OnPortrait(cue, layout::kCue.portrait);
    cue.GetComponent<engine::Image>()->raycastTarget = false;
    guide.CueText = TextOf(Label(s, &cue.transform(), "CueText", {{0.5f, 0.0f}, {0, 60}, {620, 80}},
                                 "", 68.0f, palette::kAccent));
    guide.CueDistance = TextOf(
        Label(s, &cue.transform(), "CueDistance", {{0.5f, 0.0f}, {0, 130}, {620, 50}}, "", 40.0f));
    cue.SetActive(false);
    guide.Cue = &cue;

    auto& marker = s.CreateObject("BayMarker", t);
    auto& rect = marker.AddComponent<engine::UiRect>();
    rect.SetAnchor({0.0f, 0.0f});
    rect.sizeDelta = {150.0f, 150.0f};
    auto& arrow = marker.AddComponent<engine::Image>();
    arrow.sprite = look::BayArrowSprite(0);
    arrow.raycastTarget = false;
    guide.MarkerArrow = &arrow;
    guide.markerInsets = {layout::kClearLeft, layout::kClearTop, layout::kClearRight,
                          layout::kClearBottom};
    guide.MarkerLetter =
        TextOf(Label(s, &marker.transform(), "MarkerLetter", {{0.5f, 0.5f}, {0, -12}, {80, 50}},
                     "P", 44.0f, palette::kAccent));
    guide.MarkerDistance = TextOf(Label(s, &marker.transform(), "MarkerDistance",
                                        {{0.5f, 0.5f}, {0, 22}, {90, 30}}, "", 24.0f));
    marker.SetActive(false);
    guide.Marker = &marker;
}

// The parking sensors' display: a small car seen from above with three arcs ahead of it
// and three behind, each arc a row of short bars (plain rects: no picture of their own).
void BuildSensorDisplay(engine::Scene& s, engine::GameObject& hud) {
    auto* sensors = s.Find("ParkingSensors")->GetComponent<game::ParkingSensors>();
    auto& display = Panel(s, &hud.transform(), "SensorDisplay", layout::kSensorDisplay.landscape,
                          engine::Color{0.05f, 0.06f, 0.09f, 0.55f});
    OnPortrait(display, layout::kSensorDisplay.portrait);
    display.GetComponent<engine::Image>()->raycastTarget = false;
    const engine::Vec2 centre{100.0f, 180.0f};
    auto& car = Panel(s, &display.transform(), "SensorCar",
                      {{0, 0}, centre, {46, 86}, {0.5f, 0.5f}}, palette::kMuted);
    car.GetComponent<engine::Image>()->raycastTarget = false;
    constexpr float kRadii[3] = {62.0f, 92.0f, 122.0f};  // inner (red) .. outer (green)
    constexpr int kBars = 5;
    constexpr float kSpan = 96.0f;  // degrees each arc covers
    for (int end = 0; end < 2; ++end) {
        for (int k = 0; k < 3; ++k) {
            auto& parts = (end == 0 ? sensors->FrontArcs : sensors->RearArcs)[std::size_t(k)];
            const float r = kRadii[k];
            const float length = 2.0f * r * std::sin(glm::radians(kSpan / kBars * 0.5f)) * 0.86f;
            for (int i = 0; i < kBars; ++i) {
                // Degrees from straight ahead (or straight back), to the right.
                const float a = -kSpan * 0.5f + kSpan / kBars * (float(i) + 0.5f);
                const float x = centre.x + r * std::sin(glm::radians(a));
                const float y = end == 0 ? centre.y - r * std::cos(glm::radians(a))
                                         : centre.y + r * std::cos(glm::radians(a));
                auto& bar = Panel(s, &display.transform(),
                                  std::string(end == 0 ? "FrontArc" : "RearArc") +
                                      std::to_string(k) + "_" + std::to_string(i),
                                  {{0, 0}, {x, y}, {length, 13}, {0.5f, 0.5f}}, sensors->dark);
                auto* image = bar.GetComponent<engine::Image>();
                image->raycastTarget = false;
                // Tangent to the arc: turned with the angle (the UI turns counter-clockwise).
                bar.transform().SetLocalEulerAngles({0, 0, end == 0 ? -a : a});
                parts.emplace_back(image);
            }
        }
    }
    sensors->Display = &display;
}

// The level and vehicle templates from the data files.
void BuildTemplates(engine::Scene& s) {
    auto* gm = s.Find("GameManager")->GetComponent<GameManager>();
    try {
        gm->Levels = MakeLevelTemplates(LoadAllLevels());
        // The player's own levels follow the built-in ones (own level i: OwnLevelIndex).
        // A level being test-driven from the editor comes after them.
        if (const PlayerLevels* own = PlayerLevels::Of(s.engine());
            own && (!own->levels().empty() || own->trial())) {
            gm->ownLevelsFrom = int(gm->Levels.size());
            for (const PlayerLevel& level : own->levels())
                gm->Levels.push_back(MakeLevelTemplate(level.data, int(gm->Levels.size())));
            if (own->trial())
                gm->Levels.push_back(MakeLevelTemplate(*own->trial(), int(gm->Levels.size())));
        }
        gm->Vehicles = MakeVehicleTemplates(LoadAllVehicles(), VehicleUse::GamePlay);
    } catch (const DataError& e) {
        engine::Log::Error(std::string("driving scene: ") + e.what());
    }
}

// The HUD's top row: the level's name, pause, the music's tracks and the view button.
void BuildHudButtons(engine::Scene& s, engine::GameObject& hud, GameManager& gm) {
    Ref<GameManager> ref(&gm);
    engine::Transform* t = &hud.transform();
    auto& levelText = Label(s, t, "LevelText", layout::kLevelLabel.landscape, "Level 1", 56.0f,
                            engine::Color::White(), engine::Text::Alignment::Left);
    OnPortrait(levelText, layout::kLevelLabel.portrait);
    levelText.GetComponent<Text>()->outline = palette::kNight;  // over the sky or the road
    gm.LevelText = TextOf(levelText);
    IconButton(s, t, "OnPause", layout::kPauseButton, look::UiIconSprite(look::UiIcon::Pause), "",
               palette::kButton, [ref] {
                   if (ref)
                       ref->OnPause();
               });
    IconButton(s, t, "PlayPrevTrack", layout::kPrevTrackButton,
               look::UiIconSprite(look::UiIcon::PrevTrack), "", palette::kButton, [ref] {
                   if (ref)
                       ref->PlayPrevTrack();
               });
    IconButton(s, t, "PlayNextTrack", layout::kNextTrackButton,
               look::UiIconSprite(look::UiIcon::NextTrack), "", palette::kButton, [ref] {
                   if (ref)
                       ref->PlayNextTrack();
               });
    Ref<game::DrivingView> views(s.Find("DrivingView")->GetComponent<game::DrivingView>());
    auto& viewButton =
        IconButton(s, t, "NextView", layout::kViewButton.landscape,
                   look::UiIconSprite(look::UiIcon::Camera), "", palette::kButton, [views] {
                       if (views)
                           views->NextView();
                   });
    OnPortrait(viewButton, layout::kViewButton.portrait);
    views->ViewButton = &viewButton;
}

// The rear camera's picture in a frame, shown while reversing.
void BuildRearView(engine::Scene& s, engine::GameObject& hud) {
    engine::Transform* t = &hud.transform();
    auto& frame = Panel(s, t, "RearView", layout::kRearPicture.landscape,
                        engine::Color{0.05f, 0.06f, 0.09f, 0.9f});
    OnPortrait(frame, layout::kRearPicture.portrait);
    frame.GetComponent<engine::Image>()->raycastTarget = false;
    auto& picture = s.CreateObject("RearPicture", &frame.transform());
    auto& pictureRect = picture.AddComponent<engine::UiRect>();
    pictureRect.Stretch();
    pictureRect.sizeDelta = {-12.0f, -12.0f};
    auto& image = picture.AddComponent<engine::Image>();
    image.sprite = kRearPictureSprite;
    image.raycastTarget = false;
    s.Find("ReversingAids")->GetComponent<game::RearCamera>()->Picture = &frame;
}

// The HUD and the on-screen controls.
void BuildHud(engine::Scene& s) {
    auto* gm = s.Find("GameManager")->GetComponent<GameManager>();
    look::RegisterUiIcons(s.engine());
    auto& hud = s.CreateObject("Hud");
    hud.AddComponent<engine::UiRect>().Stretch();
    BuildHudButtons(s, hud, *gm);
    BuildRearView(s, hud);
    BuildSensorDisplay(s, hud);
    gm->ControllerPanel = &BuildOnScreenControls(s, *gm);
    BuildBayGuide(s, hud);
}

// A button's action: `method` of the game manager, while it lives. Leaving a test drive of
// the editor's draft (Garage, Next) goes back to the editor instead.
std::function<void()> Command(GameManager& gm, void (GameManager::*method)()) {
    return [ref = Ref<GameManager>(&gm), method] {
        GameManager* g = ref.get();
        if (!g)
            return;
        const bool leaves = method == &GameManager::OnHome || method == &GameManager::OnNext;
        if (leaves && EndTestDrive(g->engine()))
            return;
        (g->*method)();
    };
}

std::string IconOf(look::UiIcon i) {
    return look::UiIconSprite(i);
}

// The pause panel: resume, restart, home, and a row of driving settings.
engine::GameObject& BuildPausePanel(engine::Scene& s, GameManager& gm) {
    Ref<GameManager> ref(&gm);
    auto& pause = FullPanel(s, nullptr, "PausePanel", palette::kDim);
    {
        // Taller than the other cards: a row of driving settings under the buttons. The
        // rows start under the title, with no empty band between.
        auto& card = Card(s, pause, "Paused", palette::kAccent, 780.0f);
        engine::Transform* c = &card.transform();
        IconButton(s, c, "OnResume", {{0.5f, 0.5f}, {0, -125}, {520, 120}},
                   IconOf(look::UiIcon::Play), "Resume", palette::kGo,
                   Command(gm, &GameManager::OnResume));
        // Restart and Garage share a row; "Show me" goes under them (show_me_ui.h).
        IconButton(s, c, "Restart", {{0.5f, 0.5f}, {-135, 25}, {250, 110}},
                   IconOf(look::UiIcon::Retry), "Restart", palette::kButton,
                   Command(gm, &GameManager::Restart));
        IconButton(s, c, "OnHome", {{0.5f, 0.5f}, {135, 25}, {250, 110}},
                   IconOf(look::UiIcon::Home), "Garage", palette::kButton,
                   Command(gm, &GameManager::OnHome));
        auto* views = s.Find("DrivingView")->GetComponent<game::DrivingView>();
        Ref<game::DrivingView> viewsRef(views);
        auto& northUp = Button(s, c, "ToggleNorthUp", {{0.5f, 0.5f}, {-310, 275}, {300, 90}}, "",
                               palette::kPanel, [viewsRef] {
                                   if (viewsRef)
                                       viewsRef->ToggleNorthUp();
                               });
        views->NorthUpCaption = TextOf(Label(s, &northUp.transform(), "Caption",
                                             {{0.5f, 0.5f}, {0, 0}, {290, 80}}, "", 34.0f));
        auto* sensors = s.Find("ParkingSensors")->GetComponent<game::ParkingSensors>();
        Ref<game::ParkingSensors> sensorsRef(sensors);
        auto& sensorSwitch = Button(s, c, "ToggleSensors", {{0.5f, 0.5f}, {0, 275}, {300, 90}}, "",
                                    palette::kPanel, [sensorsRef] {
                                        if (sensorsRef)
                                            sensorsRef->ToggleOn();
                                    });
        sensors->SettingCaption = TextOf(Label(s, &sensorSwitch.transform(), "Caption",
                                               {{0.5f, 0.5f}, {0, 0}, {290, 80}}, "", 34.0f));
        sensors->PausePanel = &pause;
        // The controls' settings, over the pause panel (built below, drawn above it).
        Button(s, c, "OpenControlSettings", {{0.5f, 0.5f}, {310, 275}, {300, 90}}, "Controls",
               palette::kPanel, [ref] {
                   if (GameManager* g = ref.get())
                       if (auto* p = game::ControlSettingsPanel::Of(g->engine()))
                           p->OpenControlSettings();
               });
    }
    pause.SetActive(false);
    gm.PausePanel = &pause;
    return pause;
}

// The level-complete panel: the coins earned, doubling them with a video, and on.
engine::GameObject& BuildCompletePanel(engine::Scene& s, GameManager& gm) {
    auto& complete = FullPanel(s, nullptr, "LevelCompleted", palette::kDim);
    {
        // Taller than the failed card: the win's stars and what they were missed by sit
        // between the level's number and the coins.
        auto& card = Card(s, complete, "Parked!", palette::kAccent, 860.0f);
        engine::Transform* c = &card.transform();
        gm.LevelNoInComplete =
            TextOf(Label(s, c, "LevelNoInComplete", {{0.5f, 0.0f}, {0, 185}, {900, 70}}, "Level 1",
                         48.0f, palette::kMuted));
        gm.LevelNoInComplete->shrinkToFit = true;  // an own level's title is the player's
        auto& stars = complete.AddComponent<game::WinStars>();
        stars.Row =
            &BuildStarRow(s, c, "WinStarRow", {{0.5f, 0.0f}, {0, 275}, {360, 100}}, 96.0f, 116.0f);
        stars.Note = TextOf(Label(s, c, "StarsNote", {{0.5f, 0.0f}, {0, 355}, {940, 50}}, "", 30.0f,
                                  palette::kMuted));
        constexpr float kCoins = 140.0f;  // how far the coins sit below where they were
        Label(s, c, "CoinsCaption", {{0.5f, 0.0f}, {0, 280 + kCoins}, {900, 60}}, "Coins earned",
              40.0f, palette::kMuted);
        gm.TotalCoinInComplete =
            TextOf(Label(s, c, "TotalCoinInComplete", {{0.5f, 0.0f}, {0, 345 + kCoins}, {900, 100}},
                         "0", 96.0f, palette::kAccent));
        // "Watch a video for 1312" reads as one line: the words end just left of the
        // middle and the number starts just right of it (a 3- or 4-digit number balances
        // the line about the middle).
        Label(s, c, "DoubleCaption", {{0.5f, 0.0f}, {70, 430 + kCoins}, {520, 60}, {1.0f, 0.5f}},
              "Watch a video for", 36.0f, palette::kMuted, engine::Text::Alignment::Right);
        gm.DoubleCoinInComplete =
            TextOf(Label(s, c, "DoubleCoinInComplete",
                         {{0.5f, 0.0f}, {90, 430 + kCoins}, {200, 60}, {0.0f, 0.5f}}, "0", 44.0f,
                         palette::kAccent, engine::Text::Alignment::Left));
        EvenCaptions({&IconButton(s, c, "OnHome", {{0.5f, 1.0f}, {-300, -90}, {260, 110}},
                                  IconOf(look::UiIcon::Home), "Garage", palette::kButton,
                                  Command(gm, &GameManager::OnHome)),
                      &IconButton(s, c, "Restart", {{0.5f, 1.0f}, {0, -90}, {260, 110}},
                                  IconOf(look::UiIcon::Retry), "Again", palette::kButton,
                                  Command(gm, &GameManager::Restart)),
                      &IconButton(s, c, "OnNext", {{0.5f, 1.0f}, {300, -90}, {260, 110}},
                                  IconOf(look::UiIcon::ChevronRight), "Next", palette::kGo,
                                  Command(gm, &GameManager::OnNext))});
        gm.DoubleCoinsButton =
            &IconButton(s, c, "OnClickDoubleCoins", {{0.5f, 0.0f}, {0, 510 + kCoins}, {460, 80}},
                        IconOf(look::UiIcon::Play), "Double them", palette::kAccent,
                        Command(gm, &GameManager::OnClickDoubleCoins));
    }
    AddCompleteBackdrop(complete);
    complete.SetActive(false);
    gm.LevelCompleted = &complete;
    return complete;
}

// The level-failed panel: the level's hint, retry, and skipping the level with a video.
engine::GameObject& BuildFailedPanel(engine::Scene& s, GameManager& gm) {
    auto* guide = s.Find("BayGuide")->GetComponent<game::BayGuide>();
    auto& failed = FullPanel(s, nullptr, "LevelFailed", palette::kDim);
    {
        // Taller than the others: room for "Show me" above the bottom row.
        auto& card = Card(s, failed, "Touched!", palette::kWarn, 840.0f);
        engine::Transform* c = &card.transform();
        gm.LevelInFail = TextOf(
            Label(s, c, "LevelInFail", {{0.5f, 0.0f}, {0, 190}, {900, 80}}, "Level 1", 56.0f));
        gm.LevelInFail->shrinkToFit = true;  // an own level's title is the player's
        Label(s, c, "FailCaption", {{0.5f, 0.0f}, {0, 252}, {900, 50}},
              "One touch ends the run. Try again?", 34.0f, palette::kMuted);
        // The level's hint, up to three lines (the bay guide fills it in).
        guide->HintInFail = TextOf(Label(s, c, "HintInFail", {{0.5f, 0.0f}, {0, 326}, {900, 96}},
                                         "", 28.0f, palette::kAccent));
        // "Lev 2 to Lev 3" as one line about the middle: the levels hug the word.
        gm.LevelNoInFail =
            TextOf(Label(s, c, "LevelNoInFail", {{0.5f, 0.0f}, {-45, 400}, {400, 70}, {1.0f, 0.5f}},
                         "Lev 1", 44.0f, palette::kMuted, Text::Alignment::Right));
        Label(s, c, "SkipArrow", {{0.5f, 0.0f}, {0, 400}, {90, 70}}, "to", 44.0f, palette::kMuted);
        gm.LevelNoNextInFail = TextOf(
            Label(s, c, "LevelNoNextInFail", {{0.5f, 0.0f}, {45, 400}, {400, 70}, {0.0f, 0.5f}},
                  "Lev 2", 44.0f, palette::kAccent, Text::Alignment::Left));
        EvenCaptions({&IconButton(s, c, "OnHome", {{0.5f, 1.0f}, {-170, -90}, {300, 110}},
                                  IconOf(look::UiIcon::Home), "Garage", palette::kButton,
                                  Command(gm, &GameManager::OnHome)),
                      &IconButton(s, c, "Restart", {{0.5f, 1.0f}, {170, -90}, {300, 110}},
                                  IconOf(look::UiIcon::Retry), "Retry", palette::kGo,
                                  Command(gm, &GameManager::Restart))});
        IconButton(s, c, "OnClickLevelSkip", {{0.5f, 0.0f}, {0, 500}, {460, 80}},
                   IconOf(look::UiIcon::Play), "Skip with a video", palette::kAccent,
                   Command(gm, &GameManager::OnClickLevelSkip));
    }
    failed.SetActive(false);
    gm.LevelFailed = &failed;
    return failed;
}

// While a panel is up, the HUD's controls step back behind it.
HudVeil& BuildHudVeil(engine::Scene& s, std::initializer_list<engine::GameObject*> cards) {
    auto& veil = s.Find("Hud")->AddComponent<HudVeil>();
    veil.cards.assign(cards.begin(), cards.end());
    for (const char* name : {"LevelText", "OnPause", "PlayPrevTrack", "PlayNextTrack", "NextView"})
        if (engine::Transform* control = s.Find("Hud")->transform().Find(name))
            veil.controls.push_back(&control->gameObject());
    veil.controls.push_back(s.Find("ControllerPanel"));
    return veil;
}

// The panels, the controls' settings and the loading screen.
void BuildPanels(engine::Scene& s) {
    auto* gm = s.Find("GameManager")->GetComponent<GameManager>();
    auto& pause = BuildPausePanel(s, *gm);
    auto& complete = BuildCompletePanel(s, *gm);
    auto& failed = BuildFailedPanel(s, *gm);
    HudVeil& veil = BuildHudVeil(s, {&pause, &complete, &failed});
    BuildShowMe(s, veil);
    // The pause card's buttons under Resume in one size of type, the switches' among them.
    if (engine::Transform* card = pause.transform().Find("PausePanelCard")) {
        auto button = [card](const char* name) -> engine::GameObject* {
            engine::Transform* t = card->Find(name);
            return t ? &t->gameObject() : nullptr;
        };
        EvenCaptions({button("Restart"), button("OnHome"), button("OnClickShowMeVideo"),
                      button("ToggleGhost"), button("ToggleNorthUp"), button("ToggleSensors"),
                      button("OpenControlSettings")});
    }
    BuildControlSettings(s);
    AddLoadingScreen(s);
}

}  // namespace

engine::SceneDefinition GamePlayScene() {
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kGamePlayName);
    // 1: the controller, the camera and the sound sources.
    def.buildSteps.push_back([](engine::Scene& s) { BuildManagers(s); });
    // 2: the level and vehicle templates from the data files.
    def.buildSteps.push_back([](engine::Scene& s) { BuildTemplates(s); });
    // 3: the HUD and the on-screen controls.
    def.buildSteps.push_back([](engine::Scene& s) { BuildHud(s); });
    // 4: the panels and the loading screen.
    def.buildSteps.push_back([](engine::Scene& s) { BuildPanels(s); });
    return def;
}

}  // namespace content
