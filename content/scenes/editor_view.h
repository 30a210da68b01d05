#pragma once
// The level editor's view: the draft's lot seen from straight above, and placing on it by
// mouse and touch.
//
// Every frame it frames the lot in the part of the screen the panels leave free (at any
// window shape), shows the draft as it stands in the editor's model (the obstacles, the
// spawn, the bay and the finish, with the selection and a blocking obstacle ringed), and
// reads the pointer:
//   - a press on the ground (not on the UI) picks what lies under it (a ray from the
//     camera through the pointer, met with the ground), or, with a tool chosen, places
//     the tool's thing there; holding and moving drags the picked thing, snapped to the
//     grid (kSnap metres);
//   - the mouse wheel turns the selection kTurnStep degrees a notch, two fingers turn it
//     by their twist (snapped to kTurnStep), Backspace deletes it, R turns it.
// Changes go to the model; the console's `editor` commands change the same model, and the
// view follows them on its next frame.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Camera;
class Image;
class InputField;
class Text;
class UiRect;
}  // namespace engine

namespace content {

class EditorView : public engine::Component {
  public:
    // Grid step of positions, metres, and of turns, degrees.
    static constexpr float kSnap = 0.5f;
    static constexpr float kTurnStep = 15.0f;
    // What a press on the ground does: place an obstacle of kind `kind` (an index of the
    // kind table), or move the spawn, the bay or the finish there; Select only picks.
    enum class Tool { Select, Obstacle, Spawn, Bay, Finish };
    // What is picked.
    enum class Pick { None, Obstacle, Spawn, Bay, Finish };

    // --- set up by the scene
    engine::Ref<engine::Camera> Camera;         // the top-down camera
    engine::Ref<engine::GameObject> LotRoot;    // the lot's ground, fence and scenery go here
    engine::Ref<engine::GameObject> PieceRoot;  // the drawn draft goes here
    std::vector<engine::Ref<engine::Button>> KindButtons;  // by kind index
    engine::Ref<engine::Button> SpawnButton, BayButton, FinishButton;
    engine::Ref<engine::Button> RotateButton, DeleteButton, CheckButton, TestDriveButton,
        SaveButton, NewButton, SettingButton;
    engine::Ref<engine::Text> SettingCaption;
    engine::Ref<engine::Text> Status;          // what the editor says: hints, the check's outcome
    float statusWidth = 1000.0f;               // the room for it, design px
    engine::Ref<engine::UiRect> ProgressFill;  // the check's progress bar (width follows)
    engine::Ref<engine::GameObject> ProgressBar;
    float progressWidth = 0.0f;  // the fill's full width, design px
    engine::Ref<engine::InputField> NameField;
    engine::Ref<engine::Text> NamePlaceholder;
    // The screen's part the lot is framed in, as distances in from the edges (left, top,
    // right, bottom), design px, for landscape and portrait screens.
    engine::Vec4 landscapeInsets{0.0f};
    engine::Vec4 portraitInsets{0.0f};
    // Colours: a tool button, the chosen one, and their captions.
    engine::Color toolColor{1, 1, 1, 1}, chosenColor{1, 1, 1, 1};
    engine::Color toolText{1, 1, 1, 1}, chosenText{0, 0, 0, 1};

    // --- what the buttons call
    void PickKind(int kind);
    void PickSpawn() { SetTool(Tool::Spawn); }
    void PickBay() { SetTool(Tool::Bay); }
    void PickFinish() { SetTool(Tool::Finish); }
    void RotateSelection();  // kTurnStep * 3 clockwise
    void DeleteSelection();
    void OnCheck();
    void OnTestDrive();
    void OnSave();
    void OnNew();
    void OnBack();
    void NextSetting();

    // --- the view's state (tests, the console)
    Tool tool() const { return tool_; }
    int toolKind() const { return toolKind_; }
    Pick picked() const { return pick_; }
    int pickedIndex() const { return pickIndex_; }
    // Where the ground point (x, z) is drawn, design px (for placing by pointer in tests).
    engine::Vec2 GroundToScreen(engine::Vec2 xz) const;
    // The ground point under a design-px screen point, when the ray meets the ground.
    std::optional<engine::Vec2> ScreenToGround(engine::Vec2 designPoint) const;

    void OnStart() override;
    void OnUpdate() override;

  private:
    struct Shown;  // what is drawn of the draft, to tell when to redraw

    void SetTool(Tool tool, int kind = -1);
    void Frame();
    void ReadPointer();
    void PressAt(engine::Vec2 ground);
    void DragTo(engine::Vec2 ground);
    void Turn(float degrees);
    void Sync();
    void ShowButtons();
    void RebuildLot();

    Tool tool_ = Tool::Select;
    int toolKind_ = -1;
    Pick pick_ = Pick::None;
    int pickIndex_ = -1;
    // The press being dragged: the contact holding it, and the picked thing's offset from
    // the ground point under the pointer.
    std::optional<int> dragContact_;
    engine::Vec2 dragOffset_{0.0f};
    // A two-finger twist: the fingers' angle last frame, and the turn gathered since it
    // began, degrees.
    std::optional<float> twistAngle_;
    float twistTurn_ = 0.0f;
    float twistStartYaw_ = 0.0f;
    std::string shownLot_;  // the lot drawn (setting and bounds), to tell when to rebuild it
    std::vector<engine::Ref<engine::GameObject>> pieces_;
    std::vector<std::string> pieceKeys_;  // kind and size of each drawn piece
    engine::Ref<engine::GameObject> spawnMark_, bayMark_, bayFill_, finishMark_, selectRing_,
        blockRing_, grid_;
    std::string selectKey_, blockKey_, bayKey_, spawnKey_;
};

}  // namespace content
