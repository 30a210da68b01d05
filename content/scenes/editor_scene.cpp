/*
 * Builds the level editor's scene in two steps: first the EditorView with its camera and the roots
 * for what it draws, then the screen of bars, panels and buttons around the lot. The order
 * matters, because the second step finds the view by name and uses it without a test. Most
 * controls get a landscape placement and a second one through OnPortrait. The view is handed the
 * controls it has to update, while the buttons call back into it through a Ref that is tested at
 * each press. OpenEditor loads the finished scene by name.
 */
#include "content/scenes/editor_scene.h"

#include <cctype>
#include <string>

#include "content/data/obstacle_kinds.h"
#include "content/look/icons_ui.h"
#include "content/scenes/editor_view.h"
#include "content/scenes/loading_screen_ui.h"
#include "content/ui/screen_layout.h"
#include "content/ui/widgets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/loading/loading_screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/startup/scene_list.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using namespace ui;

// Every button of the editor is a touch target: at least layout::kMinTouch on each side.
constexpr float kRow = 124.0f;      // from one row of buttons to the next, design px
// With rows 124 apart this leaves 12 px between buttons, the same as kGap across.
constexpr float kButtonH = 112.0f;  // a button's height (over the touch size)
// Stands between neighbouring buttons and between a panel's edge and its first button.
constexpr float kGap = 12.0f;
// The landscape bar is 150 tall, so the panels start 20 px below it.
constexpr float kTop = 170.0f;  // under the top bar
// Upright, the banner (90 px tall, top centre) needs the top bar's own strip above the
// buttons.
constexpr float kBannerStrip = 100.0f;
// Comes to 270: the upright bar is 150 + 100 = 250 tall, with the same 20 px below it.
constexpr float kPortraitTop = kTop + kBannerStrip;
// Landscape: a column each side of the lot, two tools or one action a row.
constexpr float kColumnW = 2 * 170.0f + 3 * kGap;
// kColumnW spells this 170 out for itself, so the two have to change together: 2 * 170 + 3 * 12 =
// 376.
constexpr float kToolW = 170.0f;
// Portrait: the palette's rows and the actions' rows across the bottom, four to a row.
constexpr float kPortraitW = 1060.0f;
// Four of these and five gaps fill kPortraitW exactly: 4 * 250 + 5 * 12 = 1060.
constexpr float kPortraitToolW = 250.0f;
// Three rows of four make 12 slots, as many as landscape's six rows of two. Start, Bay and Finish
// take three of them, which leaves room for nine obstacle kinds.
constexpr int kPaletteRows = 3;  // portrait
// Comes to 384: a gap over the first row, then 124 a row, whose spare 12 px serve as the gap below
// it.
constexpr float kPaletteH = kPaletteRows * kRow + kGap;
// Two rows by the same sum, 260 px.
constexpr float kActionsH = 2 * kRow + kGap;
// The upright stack is measured from here upwards: palette, then actions, then status band.
constexpr float kBottomEdge = 20.0f;
constexpr float kStatusH = 96.0f;
// Where the lot is framed: the room the panels leave, from each edge (l, t, r, b).
constexpr engine::Vec4 kLandscapeInsets{kColumnW + 40.0f, kTop + 10.0f, kColumnW + 40.0f,
                                        kStatusH + 60.0f};
// 20 + 384 + 16 = 420 px from the screen's bottom to the actions panel.
constexpr float kPortraitActionsBottom = kBottomEdge + kPaletteH + 16.0f;
// 420 + 260 + 12 = 692 px up to the status band. The lot's bottom inset follows from it, 692 + 96
// + 10 = 798, so a taller palette moves everything above it.
constexpr float kPortraitStatusBottom = kPortraitActionsBottom + kActionsH + 12.0f;
constexpr engine::Vec4 kPortraitInsets{20.0f, kPortraitTop + 10.0f, 20.0f,
                                       kPortraitStatusBottom + kStatusH + 10.0f};

// Neither the object nor the component is tested for null, so this may only run once BuildView has
// made both.
EditorView& View(engine::Scene& s) {
    return *s.Find("EditorView")->GetComponent<EditorView>();
}

// Turns a view method into a click handler. The Ref and the method pointer are captured by value,
// since the handler outlives this call, and a press after the view is gone does nothing.
std::function<void()> Call(Ref<EditorView> view, void (EditorView::*method)()) {
    return [view, method] {
        if (EditorView* v = view.get())
            (v->*method)();
    };
}

std::string Capitalised(const char* name) {
    std::string s(name);
    // An empty name has no first letter to change and comes back as it is.
    if (!s.empty())
        s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// A tool of the palette: a button with a swatch of what it places and its name.
GameObject& ToolButton(engine::Scene& s, engine::Transform* parent, std::string name, int slot,
                       const std::string& caption, engine::Color swatch,
                       std::function<void()> onClick) {
    // Slots fill row by row, two to a row, offsets counted right and down from the panel's top
    // left. Slot 5 is column 1 of row 2: x = 12 + 182 = 194, y = 12 + 248 = 260.
    const Place landscape{{0, 0},
                          {kGap + float(slot % 2) * (kToolW + kGap), kGap + float(slot / 2) * kRow},
                          {kToolW, kButtonH},
                          {0, 0}};
    const Place portrait{
        {0, 0},
        {kGap + float(slot % 4) * (kPortraitToolW + kGap), kGap + float(slot / 4) * kRow},
        {kPortraitToolW, kButtonH},
        {0, 0}};
    auto& button = Button(s, parent, std::move(name), landscape, caption, palette::kButton,
                          std::move(onClick));
    // Upright the same slot goes four to a row: slot 5 becomes column 1 of row 1, at x = 12 + 262
    // = 274 and y = 136.
    OnPortrait(button, portrait);
    // The swatch: a bar down the button's left edge, the caption in the rest.
    auto& chip =
        Panel(s, &button.transform(), "Swatch", {{0, 0.5f}, {12, 0}, {14, 72}, {0, 0.5f}}, swatch);
    Rounded(chip, 6.0f);
    // The swatch lies over the button, so it must not take the press meant for it.
    chip.GetComponent<engine::Image>()->raycastTarget = false;
    if (engine::Transform* cap = button.transform().Find("Caption")) {
        auto* rect = cap->gameObject().GetComponent<engine::UiRect>();
        // Narrows the caption by 34 px and shifts it 14 to the right, clear of the swatch, which
        // ends 26 px from the button's left edge.
        rect->sizeDelta = {-34.0f, 0.0f};
        rect->anchoredPosition = {14.0f, 0.0f};
        if (auto* text = cap->gameObject().GetComponent<engine::Text>())
            text->fontSize = 32.0f;  // "Barrier" fits the narrowest button at this size
    }
    return button;
}

void BuildView(engine::Scene& s) {
    auto& holder = s.CreateObject("EditorView");
    auto& view = holder.AddComponent<EditorView>();
    auto& camera = s.CreateObject("EditorCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    // A pitch of 90 looks straight down from 40 m up.
    camera.transform().SetLocalPose({0, 40, 10}, {90, -90, 0});
    view.Camera = &cam;
    // Two separate roots, so that the lot and the pieces on it can be handled apart from each
    // other.
    view.LotRoot = &s.CreateObject("DraftLotRoot");
    view.PieceRoot = &s.CreateObject("DraftPieces");
    // The insets are the screen edges the panels cover. They come from the constants that place
    // the panels, so moving a panel moves the lot's frame with it.
    view.landscapeInsets = kLandscapeInsets;
    view.portraitInsets = kPortraitInsets;
    // The tool colour is the one ToolButton paints with, so a tool not in hand looks the same as
    // when it was built.
    view.toolColor = palette::kButton;
    view.chosenColor = palette::kAccent;
    view.toolText = engine::Color::White();
    view.chosenText = palette::kNight;
}

void BuildScreen(engine::Scene& s) {
    // Done before the first icon sprite is asked for below.
    look::RegisterUiIcons(s.engine());
    EditorView& view = View(s);
    const Ref<EditorView> ref(&view);
    auto icon = [](look::UiIcon i) { return look::UiIconSprite(i); };
    auto& screen = s.CreateObject("EditorScreen");
    screen.AddComponent<engine::UiRect>().Stretch();
    engine::Transform* t = &screen.transform();

    // The top bar: back to the garage, the title, the setting.
    auto& bar = Panel(s, t, "EditorBar", {}, palette::kBar);
    StretchAcrossTop(bar, 0, 150);
    // Upright the bar grows to 250 px, and its buttons move down by kBannerStrip to leave the top
    // 100 px to the banner.
    bar.GetComponent<engine::UiRect>()->portrait =
        engine::UiRect::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150 + kBannerStrip}};
    OnPortrait(IconButton(s, t, "OnBack", {{0, 0}, {layout::kEdge, 20}, {270, kButtonH}, {0, 0}},
                          icon(look::UiIcon::Back), "Garage", palette::kButton,
                          Call(ref, &EditorView::OnBack)),
               {{0, 0}, {layout::kEdge, 20 + kBannerStrip}, {270, kButtonH}, {0, 0}});
    // Left of the banner's slot in landscape.
    OnPortrait(Label(s, t, "EditorTitle", {{0, 0}, {340, 30}, {250, 90}, {0, 0}}, "Editor", 60.0f,
                     palette::kAccent, engine::Text::Alignment::Left),
               {{0, 0}, {340, 30 + kBannerStrip}, {300, 90}, {0, 0}});
    // "City" is only a starting caption, in step with the default setting of editor_link's Lot;
    // the view holds the text through SettingCaption.
    auto& setting =
        Button(s, t, "NextSetting", {{1, 0}, {-layout::kEdge, 20}, {330, kButtonH}, {1, 0}}, "City",
               palette::kButton, Call(ref, &EditorView::NextSetting));
    OnPortrait(setting, {{1, 0}, {-layout::kEdge, 20 + kBannerStrip}, {300, kButtonH}, {1, 0}});
    view.SettingButton = setting.GetComponent<engine::Button>();
    view.SettingCaption =
        setting.transform().Find("Caption")->gameObject().GetComponent<engine::Text>();
    // "Setting" small over the setting's name.
    if (engine::Transform* cap = setting.transform().Find("Caption")) {
        auto* rect = cap->gameObject().GetComponent<engine::UiRect>();
        // Moved down 14 px to make room for the small "Setting" label, which takes the button's
        // top 6 to 36 px.
        rect->anchoredPosition = {0, 14};
        cap->gameObject().GetComponent<engine::Text>()->fontSize = 44.0f;
    }
    Label(s, &setting.transform(), "SettingTitle", {{0.5f, 0}, {0, 6}, {300, 30}, {0.5f, 0}},
          "Setting", 24.0f, palette::kMuted);

    // The palette: every obstacle kind, then the spawn, the bay and the finish.
    auto& palettePanel = Panel(
        s, t, "Palette", {{0, 0}, {20, kTop}, {kColumnW, 6 * kRow + kGap}, {0, 0}}, palette::kBar);
    Rounded(palettePanel);
    // The backing takes no presses, so one that falls in a gap between buttons is not caught here.
    palettePanel.GetComponent<engine::Image>()->raycastTarget = false;
    // Anchored to the bottom left corner, where a negative offset moves the panel up.
    OnPortrait(palettePanel, {{0, 1}, {10, -kBottomEdge}, {kPortraitW, kPaletteH}, {0, 1}});
    engine::Transform* p = &palettePanel.transform();
    int slot = 0;
    for (const ObstacleKind& kind : ObstacleKinds()) {
        // A copy for this button: the handler needs the index as it is now, and `slot` is raised
        // within the same call that builds the name. Kinds come first, so slot and kind index are
        // equal here.
        const int k = slot;
        auto& b = ToolButton(s, p, "PickKind" + std::to_string(k), slot++, Capitalised(kind.name),
                             kind.defaultColor, [ref, k] {
                                 if (EditorView* v = ref.get())
                                     v->PickKind(k);
                             });
        // Added in table order, so a button's place in KindButtons is its kind's index.
        view.KindButtons.emplace_back(b.GetComponent<engine::Button>());
    }
    // The three fixed tools follow the last kind. With nine kinds they take slots 9 to 11 and fill
    // the panel; a tenth would push Finish to slot 12, at y = 12 + 6 * 124 = 756, which is the
    // landscape panel's very bottom edge.
    view.SpawnButton = ToolButton(s, p, "PickSpawn", slot++, "Start", {0.20f, 0.80f, 0.40f, 1},
                                  Call(ref, &EditorView::PickSpawn))
                           .GetComponent<engine::Button>();
    view.BayButton = ToolButton(s, p, "PickBay", slot++, "Bay", palette::kAccent,
                                Call(ref, &EditorView::PickBay))
                         .GetComponent<engine::Button>();
    view.FinishButton = ToolButton(s, p, "PickFinish", slot++, "Finish", engine::Color::White(),
                                   Call(ref, &EditorView::PickFinish))
                            .GetComponent<engine::Button>();

    // The actions: turn and delete the selection, check, test drive, the name and save, new.
    auto& actions = Panel(
        s, t, "Actions", {{1, 0}, {-20, kTop}, {kColumnW, 6 * kRow + kGap}, {1, 0}}, palette::kBar);
    Rounded(actions);
    actions.GetComponent<engine::Image>()->raycastTarget = false;
    OnPortrait(actions, {{0, 1}, {10, -kPortraitActionsBottom}, {kPortraitW, kActionsH}, {0, 1}});
    engine::Transform* a = &actions.transform();
    // A full-width button spans both half-width ones and the gap between them: 376 - 24 = 352 px.
    const float wide = kColumnW - 2 * kGap;
    // An action at landscape row `row` (`col` 0/1 for a half-width one, -1 full width), and
    // upright at `px` across its row `prow`, `pw` wide. A half-width one shows its icon over
    // its caption.
    auto action = [&](const std::string& name, int row, int col, int prow, float px, float pw,
                      look::UiIcon i, const std::string& caption, engine::Color colour,
                      void (EditorView::*method)()) -> GameObject& {
        const float w = col < 0 ? wide : kToolW;
        // Only column 1 is shifted, to 12 + 182 = 194; column 0 and full width (-1) both start at
        // 12.
        const float x = kGap + (col > 0 ? kToolW + kGap : 0.0f);
        const Place place{{0, 0}, {x, kGap + float(row) * kRow}, {w, kButtonH}, {0, 0}};
        GameObject* b = nullptr;
        if (col < 0) {
            b = &IconButton(s, a, name, place, icon(i), caption, colour, Call(ref, method));
        } else {
            // The built-in caption is left empty because the text goes under the icon as a label
            // of its own, added below.
            b = &IconButton(s, a, name, place, icon(i), "", colour, Call(ref, method));
            if (engine::Transform* pic = b->transform().Find("Icon")) {
                auto* rect = pic->gameObject().GetComponent<engine::UiRect>();
                // Raised 16 px to clear the caption along the button's bottom edge.
                rect->anchoredPosition = {0, -16};
                rect->sizeDelta = {52, 52};
            }
            Label(s, &b->transform(), "Caption", {{0.5f, 1}, {0, -8}, {w - 10, 34}, {0.5f, 1}},
                  caption, 28.0f);
        }
        // Both kinds of button get their upright place here; kNarrow equals kToolW, so a
        // half-width button keeps its width and its caption still fits.
        OnPortrait(*b, {{0, 0}, {px, kGap + float(prow) * kRow}, {pw, kButtonH}, {0, 0}});
        return *b;
    };
    // Upright: Turn and Delete narrow, Check and Test drive sharing the rest of the row.
    constexpr float kNarrow = 170.0f;
    // (1060 - 340 - 60) / 2 = 330 px each. The row then starts its buttons at 12, 194, 376 and
    // 718, and the last ends at 1048, one gap short of the panel's edge.
    constexpr float kHalfRest = (kPortraitW - 2 * kNarrow - 5 * kGap) / 2;
    view.RotateButton = action("RotateSelection", 0, 0, 0, kGap, kNarrow, look::UiIcon::Rotate,
                               "Turn", palette::kButton, &EditorView::RotateSelection)
                            .GetComponent<engine::Button>();
    view.DeleteButton =
        action("DeleteSelection", 0, 1, 0, 2 * kGap + kNarrow, kNarrow, look::UiIcon::Trash,
               "Delete", palette::kButton, &EditorView::DeleteSelection)
            .GetComponent<engine::Button>();
    view.CheckButton = action("OnCheck", 1, -1, 0, 3 * kGap + 2 * kNarrow, kHalfRest,
                              look::UiIcon::Tick, "Check", palette::kAccent, &EditorView::OnCheck)
                           .GetComponent<engine::Button>();
    view.TestDriveButton =
        action("OnTestDrive", 2, -1, 0, 4 * kGap + 2 * kNarrow + kHalfRest, kHalfRest,
               look::UiIcon::Play, "Test drive", palette::kGo, &EditorView::OnTestDrive)
            .GetComponent<engine::Button>();
    // The level's name, typed before saving.
    auto& field =
        Panel(s, a, "LevelName", {{0, 0}, {kGap, kGap + 3 * kRow}, {wide, kButtonH}, {0, 0}},
              engine::Color::White());
    Rounded(field, 16.0f);
    // As wide as two palette tools and the gap between them, 512 px, so it lines up with the
    // palette below.
    OnPortrait(field, {{0, 0}, {kGap, kGap + kRow}, {2 * kPortraitToolW + kGap, kButtonH}, {0, 0}});
    auto& input = field.AddComponent<engine::InputField>();
    // Limits what can be typed; editor_link's Save still puts the name through CheckLevelName.
    input.characterLimit = 24;
    input.characterRule = engine::InputField::LettersDigitsSpaceHyphen;
    input.textComponent = Label(s, &field.transform(), "LevelNameText",
                                {{0.5f, 0.5f}, {0, 0}, {wide - 20, 90}}, "", 40.0f, palette::kNight)
                              .GetComponent<engine::Text>();
    view.NameField = &input;
    // The hint is a label of its own on the same spot as the typed text, so it cannot end up as
    // part of the name.
    view.NamePlaceholder =
        Label(s, &field.transform(), "LevelNameHint", {{0.5f, 0.5f}, {0, 0}, {wide - 20, 90}},
              "Level name", 36.0f, palette::kLocked)
            .GetComponent<engine::Text>();
    // The name field's right end, 24 + 500 = 524 px. Save follows one gap on at 536 and New at
    // 798, ending at 1048 like the row above.
    const float third = 2 * kGap + 2 * kPortraitToolW;
    view.SaveButton = action("OnSave", 4, -1, 1, third + kGap, kPortraitToolW, look::UiIcon::Save,
                             "Save", palette::kGo, &EditorView::OnSave)
                          .GetComponent<engine::Button>();
    // The last landscape row: it starts at 12 + 5 * 124 = 632 and ends at 744, inside the 756 px
    // panel.
    view.NewButton = action("OnNew", 5, -1, 1, third + 2 * kGap + kPortraitToolW, kPortraitToolW,
                            look::UiIcon::Plus, "New", palette::kButton, &EditorView::OnNew)
                         .GetComponent<engine::Button>();

    // The status band under the lot: what to do next, the check's progress and outcome.
    auto& band = Panel(s, t, "EditorStatus", {{0.5f, 1}, {0, -30}, {1060, kStatusH}, {0.5f, 1}},
                       palette::kBacking);
    Rounded(band, 16.0f);
    band.GetComponent<engine::Image>()->raycastTarget = false;
    OnPortrait(band, {{0.5f, 1}, {0, -kPortraitStatusBottom}, {kPortraitW, kStatusH}, {0.5f, 1}});
    view.Status =
        Label(s, &band.transform(), "StatusText", {{0.5f, 0.5f}, {0, 0}, {1020, 90}}, "", 32.0f)
            .GetComponent<engine::Text>();
    // A child of the band, but hung 14 px above its top edge, so it moves with the band when the
    // screen is turned. In landscape its top is 30 + 96 + 14 + 16 = 156 px from the screen's
    // bottom, just the lot's bottom inset.
    auto& progress = Panel(s, &band.transform(), "CheckProgress",
                           {{0.5f, 0}, {0, -14}, {600, 16}, {0.5f, 1}}, palette::kPanel);
    progress.GetComponent<engine::Image>()->raycastTarget = false;
    // Starts with no width and is anchored at the left, so widening it grows it to the right.
    auto& fill = Panel(s, &progress.transform(), "CheckProgressFill",
                       {{0, 0.5f}, {0, 0}, {0, 16}, {0, 0.5f}}, palette::kAccent);
    fill.GetComponent<engine::Image>()->raycastTarget = false;
    view.ProgressBar = &progress;
    view.ProgressFill = fill.GetComponent<engine::UiRect>();
    // The fill's full width; it has to match the 600 px the bar was built with, or a finished
    // check would not fill it exactly.
    view.progressWidth = 600.0f;
    // Hidden until a check needs it; the view reaches it through the pointer stored above.
    progress.SetActive(false);

    // editor_link's BackToGarage looks for a LoadingScreen in the world and falls back to a plain
    // load without one.
    AddLoadingScreen(s);
}

}  // namespace

engine::SceneDefinition EditorScene() {
    engine::SceneDefinition def;
    def.name = std::string(game::scenes::kEditorName);
    def.buildSteps.push_back([](engine::Scene& s) { BuildView(s); });
    def.buildSteps.push_back([](engine::Scene& s) { BuildScreen(s); });
    return def;
}

// Works from any scene, which is used only to reach the engine. A loading screen, if the world has
// one, does the load; otherwise the scene is loaded directly in the background.
void OpenEditor(engine::Scene& scene) {
    engine::Engine& e = scene.engine();
    if (auto* loader = e.world().FindComponent<engine::LoadingScreen>()) {
        loader->Load(game::scenes::kEditorName);
    } else {
        e.scenes().LoadAsync(game::scenes::kEditorName);
    }
}

}  // namespace content
