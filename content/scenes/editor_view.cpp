/*
 * Turns pointer, wheel and key input into edits of the draft, and redraws the draft from the model
 * each frame. The draft itself is reached through editor_link; the view keeps only the tool, the
 * pick, the drag and twist in progress, and the objects it has drawn. Input changes the model
 * first, and Sync then reads it back, so drawn objects follow the model and are not edited
 * directly. Text keys remember what each mesh was built for, so meshes are rebuilt only on a
 * change while poses are written every frame.
 */
#include "content/scenes/editor_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/data/obstacle_kinds.h"
#include "content/look/materials.h"
#include "content/scenes/editor_link.h"
#include "content/scenes/level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kLotMargin = 1.5f;     // metres shown round the fence
constexpr float kGridLine = 0.04f;     // a grid line's width, metres
constexpr float kRingWidth = 0.14f;    // the selection ring's width, metres
constexpr float kPickMinimum = 1.2f;   // a footprint smaller than this is picked as this, metres
constexpr float kCameraPitch = 90.0f;  // straight down
const engine::Color kSelectColour{1.00f, 0.76f, 0.10f, 1.0f};
const engine::Color kBlockColour{1.00f, 0.20f, 0.16f, 1.0f};
const engine::Color kSpawnColour{0.20f, 0.80f, 0.40f, 1.0f};
const engine::Color kBayColour{1.00f, 0.82f, 0.15f, 1.0f};
const engine::Color kFinishColour{0.95f, 0.97f, 1.00f, 1.0f};

float Snap(float v, float step) {
    return std::round(v / step) * step;
}
Vec2 Snapped(Vec2 p) {
    return {Snap(p.x, EditorView::kSnap), Snap(p.y, EditorView::kSnap)};
}
// Gives a multiple of the turn step in 0 up to but not including 360. Rounding comes before
// wrapping because it can reach 360 itself: with a step of 15, 359 rounds to 360 and wraps to 0,
// and -20 rounds to -15 and becomes 345.
float SnapYaw(float yaw) {
    float y = Snap(yaw, EditorView::kTurnStep);
    y = std::fmod(y, 360.0f);
    if (y < 0.0f)
        y += 360.0f;
    return y;
}

// A flat rectangle's outline in the ground plane: four thin quads round a w x l footprint.
engine::Mesh Outline(float w, float l, float width) {
    // The strips are centred on the footprint's edge, half their width outside it. Each is longer
    // by one `width`, so the corners are filled: 2 x 4 with a width of 0.1 measures 2.1 x 4.1
    // outside.
    engine::Mesh m;
    const engine::Mesh side = engine::meshes::Quad(width, l + width);
    const engine::Mesh end = engine::meshes::Quad(w + width, width);
    m.Append(side, glm::translate(engine::Mat4(1.0f), Vec3(-w * 0.5f, 0, 0)));
    m.Append(side, glm::translate(engine::Mat4(1.0f), Vec3(w * 0.5f, 0, 0)));
    m.Append(end, glm::translate(engine::Mat4(1.0f), Vec3(0, 0, -l * 0.5f)));
    m.Append(end, glm::translate(engine::Mat4(1.0f), Vec3(0, 0, l * 0.5f)));
    return m;
}

// An arrow on the ground pointing along +Z, `length` long: the spawn's heading.
engine::Mesh Arrow(float length, float width) {
    // The shaft runs from -0.5 to 0.1 of the length and the head from there to 0.5, so the arrow
    // is centred on its origin: a 4 m arrow has its shaft from -2 to 0.4 and its tip at 2.
    engine::Mesh m;
    m.Append(engine::meshes::Quad(width * 0.35f, length * 0.6f),
             glm::translate(engine::Mat4(1.0f), Vec3(0, 0, -length * 0.2f)));
    // The head: a triangle (a quad's four corners folded to three).
    engine::Mesh head;
    const float z0 = length * 0.1f, z1 = length * 0.5f;
    head.positions = {{-width * 0.5f, 0, z0}, {width * 0.5f, 0, z0}, {0, 0, z1}};
    head.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    head.uvs = {{0, 0}, {1, 0}, {0.5f, 1}};
    head.indices = {0, 2, 1, 0, 1, 2};  // both faces: seen from above whichever way
    m.Append(head, engine::Mat4(1.0f));
    return m;
}

// Makes two objects: the outer one stays on the ground and takes the pose, the child carries the
// mesh raised by `lift`. Pose writes a height of 0, which would wipe out the lift if both were one
// object. SetLook relies on the mesh being on the first child.
GameObject& Mark(GameObject& parent, const std::string& name, engine::Mesh mesh,
                 engine::MaterialRef material, float lift) {
    GameObject& obj = parent.scene().CreateObject(name, &parent.transform());
    auto& child = parent.scene().CreateObject(name + "Look", &obj.transform());
    child.transform().SetLocalPosition({0, lift, 0});
    auto& r = child.AddComponent<engine::MeshRenderer>();
    r.mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
    r.material = std::move(material);
    r.castShadows = false;
    r.emissive = true;
    return obj;
}

// Swaps only the mesh of a mark made by Mark; its material, lift and pose stay. A null mark is
// ignored, so callers can pass on what they got without a check.
void SetLook(GameObject* mark, engine::Mesh mesh) {
    if (!mark)
        return;
    const auto& children = mark->transform().children();
    engine::Transform* look = children.empty() ? nullptr : children.front();
    if (look)
        if (auto* r = look->gameObject().GetComponent<engine::MeshRenderer>())
            r->mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
}

// Ground points are Vec2 with the world's z in `y`, here and throughout the view.
void Pose(GameObject* obj, Vec2 at, float yaw) {
    if (obj)
        obj->transform().SetLocalPose({at.x, 0, at.y}, {0, yaw, 0});
}

// Whether ground point `p` is on a footprint of `size` (x, z) at `at` turned `yaw` degrees.
bool OnFootprint(Vec2 p, Vec2 at, float yaw, Vec2 size) {
    // Turning the offset back lets the test be a plain box check. At a yaw of 90, a point 2 m
    // along +X gives x = 0 and z = 2, so it lies along the length and hits a 1.8 x 4.5 footprint,
    // whose half length is 2.25. A 0.4 m wide footprint is still hit up to 0.6 m from its middle,
    // half of kPickMinimum.
    const float r = glm::radians(yaw);
    const Vec2 d = p - at;
    // Into the footprint's frame (the inverse of the turn about +Y).
    const float x = d.x * std::cos(r) - d.y * std::sin(r);
    const float z = d.x * std::sin(r) + d.y * std::cos(r);
    const Vec2 half = glm::max(size, Vec2(kPickMinimum)) * 0.5f;
    return std::fabs(x) <= half.x && std::fabs(z) <= half.y;
}

// Names a mesh by its kind and size. Sizes that agree to three decimals give the same key and so
// keep the mesh already drawn.
std::string Key(const char* what, Vec3 size) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f", what, size.x, size.y, size.z);
    return text;
}

}  // namespace

// --- the buttons

void EditorView::SetTool(Tool tool, int kind) {
    // With the obstacle tool `kind` must be a valid index, because ShowButtons looks up its name
    // at once; PickKind checks this before calling. Any other tool stores -1, so no kind button
    // can stay lit.
    tool_ = tool;
    toolKind_ = tool == Tool::Obstacle ? kind : -1;
    ShowButtons();
}

// Picking the kind already in hand puts it down and returns to Select. An index outside the kinds
// is ignored.
void EditorView::PickKind(int kind) {
    if (kind < 0 || kind >= int(ObstacleKinds().size()))
        return;
    SetTool(tool_ == Tool::Obstacle && toolKind_ == kind ? Tool::Select : Tool::Obstacle, kind);
}

void EditorView::RotateSelection() {
    Turn(3 * kTurnStep);
}

// The spawn, bay and finish can be moved but not deleted. The pick is dropped because its index
// could name another obstacle, or none, once this one is gone.
void EditorView::DeleteSelection() {
    if (pick_ != Pick::Obstacle)
        return;
    editor_link::Remove(engine(), pickIndex_);
    pick_ = Pick::None;
    pickIndex_ = -1;
}

void EditorView::OnCheck() {
    editor_link::StartCheck(engine());
}

void EditorView::OnTestDrive() {
    editor_link::TestDrive(engine());
}

// Without a name field an empty name is handed on.
void EditorView::OnSave() {
    const std::string name = NameField ? NameField->text() : std::string();
    editor_link::Save(engine(), name);
}

// The pick goes too, since its index belonged to the obstacles of the draft being replaced.
void EditorView::OnNew() {
    editor_link::New(engine());
    pick_ = Pick::None;
    pickIndex_ = -1;
    SetTool(Tool::Select);
}

void EditorView::OnBack() {
    editor_link::BackToGarage(engine());
}

void EditorView::NextSetting() {
    editor_link::NextSetting(engine());
}

// --- the view

void EditorView::OnStart() {
    ShowButtons();
    Frame();
    Sync();
}

// The order matters: Frame first, so pointer positions are cast through this frame's camera; Sync
// after the input, so an edit shows in the same frame; ShowButtons last, because Sync may drop a
// pick that no longer exists.
void EditorView::OnUpdate() {
    Frame();
    ReadPointer();
    Sync();
    ShowButtons();
}

// Cuts the pointer's ray with the plane y = 0, solving origin.y + t * direction.y = 0: from 40 m
// up and straight down, t is 40. There is no point when the camera is missing, the ray is almost
// level (the division would blow up) or the ground lies behind it.
std::optional<Vec2> EditorView::ScreenToGround(Vec2 designPoint) const {
    const engine::Camera* cam = Camera.get();
    if (!cam)
        return std::nullopt;
    const engine::Ray ray = cam->ScreenPointToRay(designPoint);
    if (std::fabs(ray.direction.y) < 1e-4f)
        return std::nullopt;
    const float t = -ray.origin.y / ray.direction.y;
    if (t <= 0.0f)
        return std::nullopt;
    const Vec3 p = ray.GetPoint(t);
    return Vec2(p.x, p.z);
}

// The viewport counts y upward from 0 to 1 and the design screen downward, hence the flip: (0.25,
// 0.75) on a 1920 x 1080 screen is (480, 270). Without a camera the result is (0, 0).
Vec2 EditorView::GroundToScreen(Vec2 xz) const {
    const engine::Camera* cam = Camera.get();
    if (!cam)
        return Vec2(0.0f);
    const Vec3 v = cam->WorldToViewportPoint({xz.x, 0, xz.y});
    const Vec2 screen = engine::DesignScreen::Of(engine()).Size();
    return {v.x * screen.x, (1.0f - v.y) * screen.y};
}

// Puts the camera straight over the lot, high enough that the lot (and a margin round it)
// fills the free part of the screen: landscape with the lot's length (+Z) across the
// screen, portrait with it up the screen.
void EditorView::Frame() {
    engine::Camera* cam = Camera.get();
    if (!cam)
        return;
    const editor_link::Lot lot = editor_link::LotOf(engine());
    const bool portrait = engine::DesignScreen::Of(engine()).Portrait();
    const Vec2 screen = engine::DesignScreen::Of(engine()).Size();
    const engine::Vec4 in = portrait ? portraitInsets : landscapeInsets;
    // The view is drawn at the window's size (a resize may not have been drawn yet).
    cam->SetViewSize(engine::DesignScreen::Of(engine()).WindowSize());
    engine::Transform& t = cam->transform();
    // The turn must be set before `right` and `up` are read, as the rest of the framing is worked
    // out along those two axes.
    t.SetLocalEulerAngles({kCameraPitch, portrait ? 0.0f : -90.0f, 0});
    const Vec3 right = t.right(), up = t.up();
    const Vec2 lo = lot.min - Vec2(kLotMargin), hi = lot.max + Vec2(kLotMargin);
    const Vec3 size(hi.x - lo.x, 0, hi.y - lo.y);
    const Vec3 centre((lo.x + hi.x) * 0.5f, 0, (lo.y + hi.y) * 0.5f);
    // The axes lie along the lot's sides, so each product picks out the width or the length. An
    // axis may point the negative way, hence the absolute value.
    const float alongRight = std::fabs(glm::dot(size, right));
    const float alongUp = std::fabs(glm::dot(size, up));
    // The share of the screen left between the insets, x and z being left and right, y and w top
    // and bottom. The floor of 0.1 keeps the height finite and positive when the insets nearly
    // cover the screen.
    const float fx = std::max(0.1f, (screen.x - in.x - in.z) / screen.x);
    const float fy = std::max(0.1f, (screen.y - in.y - in.w) / screen.y);
    const float tanHalf = std::tan(glm::radians(cam->verticalFieldOfView() * 0.5f));
    const float aspect = screen.x / screen.y;
    // From height h the view covers 2 * h * tanHalf metres up the screen, and that times the
    // aspect across it. The larger height is taken so that both sides fit: 20 m up the screen with
    // a 60 degree view and fy = 0.8 needs 20 / (2 * 0.577 * 0.8), about 21.7 m.
    const float h =
        std::max(alongRight / (2.0f * tanHalf * aspect * fx), alongUp / (2.0f * tanHalf * fy));
    // The free part's middle, in the view's -1..1 (y up).
    const float nx = (in.x + (screen.x - in.z)) / screen.x - 1.0f;
    // The camera moves opposite to this offset, which brings the lot to the middle of the free
    // part. With 200 of 1000 units taken on the left, nx is 0.2, so the camera goes left by a
    // fifth of the half width and the lot appears that much to the right.
    const float ny = 1.0f - (in.y + (screen.y - in.w)) / screen.y;
    const Vec3 ground = centre - right * (nx * h * tanHalf * aspect) - up * (ny * h * tanHalf);
    t.SetLocalPosition({ground.x, h, ground.z});
    // The ground is h away, so the far plane has to grow with the height or a large lot would be
    // cut off.
    cam->farClipPlane = std::max(600.0f, h * 3.0f);
}

// Two fingers take over the whole frame: the branch returns before the wheel, the keys and the
// drag are read. Otherwise the wheel and keys act first, then the contacts start, continue or end
// a single drag.
void EditorView::ReadPointer() {
    auto* input = engine().Find<engine::Input>();
    if (!input)
        return;
    // Two fingers down: their twist turns the selection.
    const auto& touches = input->touches();
    int down = 0;
    Vec2 a{0.0f}, b{0.0f};
    // Only the first two touches that are down give the angle; further ones are counted but do not
    // alter it.
    for (const engine::Touch& touch : touches) {
        if (!touch.down())
            continue;
        (down == 0 ? a : b) = touch.position;
        ++down;
    }
    if (down >= 2) {
        dragContact_.reset();  // a second finger ends the drag: the two now turn
        const float angle = glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
        if (twistAngle_) {
            float d = angle - *twistAngle_;
            // Takes the short way round where the angle jumps: from 179 to -179 the difference is
            // -358, which becomes 2.
            d = std::remainder(d, 360.0f);
            twistTurn_ += d;
            // The total twist is added to the yaw at the start and only then snapped. Snapping
            // each frame's small change by itself would round slow twists away to nothing.
            float yaw = SnapYaw(twistStartYaw_ + twistTurn_);
            // The spawn keeps to quarter turns. Rounding to 90 can give 360 again, so it is
            // wrapped once more: 330 becomes 360 and then 0.
            if (pick_ == Pick::Spawn)
                yaw = std::fmod(Snap(yaw, 90.0f), 360.0f);
            // The model is written only when the snapped yaw differs, not on every frame the
            // fingers rest.
            if (pick_ != Pick::None && yaw != editor_link::YawOf(engine(), pick_, pickIndex_))
                editor_link::SetYaw(engine(), pick_, pickIndex_, yaw);
        } else {
            // The first frame of a twist only records where it starts; turning begins with the
            // next.
            twistTurn_ = 0.0f;
            twistStartYaw_ = editor_link::YawOf(engine(), pick_, pickIndex_);
        }
        twistAngle_ = angle;
        return;
    }
    // Forgetting the angle makes the next pair of fingers start afresh instead of turning by the
    // gap between the two gestures.
    twistAngle_.reset();

    // The wheel turns the selection.
    const float notches = input->scrollDelta().y;
    if (notches != 0.0f)
        Turn(-notches * kTurnStep);  // the wheel away from the player turns anticlockwise
    if (input->GetKeyDown("backspace"))
        DeleteSelection();
    if (input->GetKeyDown("r"))
        RotateSelection();

    for (const engine::Touch& contact : input->contacts()) {
        // The contact that began the drag is followed by its id until it lifts, wherever it goes,
        // so a drag that passes over a button goes on.
        if (dragContact_ && contact.id == *dragContact_) {
            if (!contact.down()) {
                dragContact_.reset();
                continue;
            }
            if (contact.delta != Vec2(0.0f))
                if (std::optional<Vec2> g = ScreenToGround(contact.position))
                    DragTo(*g);
            continue;
        }
        // A drag starts only with a fresh press and while no other is on; a contact that slides in
        // from elsewhere does nothing.
        if (contact.phase != engine::TouchPhase::Began || dragContact_)
            continue;
        // A press on the UI belongs to the UI.
        if (engine::UiHitTest::Raycast(engine().world(), contact.position).target)
            continue;
        if (std::optional<Vec2> g = ScreenToGround(contact.position)) {
            // Set before PressAt, which clears it again when a press with the Select tool lands on
            // empty ground.
            dragContact_ = contact.id;
            PressAt(*g);
        }
    }
}

// What a press at ground point `g` picks or places.
void EditorView::PressAt(Vec2 g) {
    engine::Engine& e = engine();
    // The selection first (it is drawn on top), then the markers, then the obstacles from
    // the last placed.
    auto hits = [&](Pick what, int index) {
        // A thing without a footprint counts as missed, so a marker the draft does not have cannot
        // be picked.
        std::optional<editor_link::Footprint> f = editor_link::FootprintOf(e, what, index);
        return f && OnFootprint(g, f->at, f->yaw, f->size);
    };
    std::optional<std::pair<Pick, int>> hit;
    if (pick_ != Pick::None && hits(pick_, pickIndex_))
        hit = {pick_, pickIndex_};
    // The markers exist once each, so they carry the index -1; only obstacles are numbered.
    for (Pick p : {Pick::Spawn, Pick::Finish, Pick::Bay})
        if (!hit && hits(p, -1))
            hit = {p, -1};
    for (int i = editor_link::ObstacleCount(e) - 1; !hit && i >= 0; --i)
        if (hits(Pick::Obstacle, i))
            hit = {Pick::Obstacle, i};
    // With a tool in hand a press places, unless it lands on the very thing picked or on
    // something of the tool's own kind... keep it simple: a press on something picks it.
    if (hit) {
        pick_ = hit->first;
        pickIndex_ = hit->second;
        const std::optional<editor_link::Footprint> f =
            editor_link::FootprintOf(e, pick_, pickIndex_);
        // Keeps the grip where the thing was touched. Pressed at (5.4, 5.2), a thing at (5, 5)
        // gets the offset (-0.4, -0.2), which DragTo adds back so that it does not jump to the
        // pointer.
        dragOffset_ = f ? f->at - g : Vec2(0.0f);
        return;
    }
    const Vec2 at = Snapped(g);
    dragOffset_ = Vec2(0.0f);
    switch (tool_) {
        case Tool::Obstacle: {
            const int index = editor_link::Place(e, toolKind_, at, 0.0f);
            // Zero or above is the new obstacle's index. It is picked at once, and as the contact
            // is already being followed, the same press can drag it on.
            if (index >= 0) {
                pick_ = Pick::Obstacle;
                pickIndex_ = index;
            }
            return;
        }
        case Tool::Spawn:
        case Tool::Bay:
        case Tool::Finish: {
            const Pick what = tool_ == Tool::Spawn ? Pick::Spawn
                              : tool_ == Tool::Bay ? Pick::Bay
                                                   : Pick::Finish;
            // A marker is moved, not made anew, so it keeps the way it was facing.
            const float yaw = editor_link::YawOf(e, what, -1);
            if (editor_link::Move(e, what, -1, at, yaw)) {
                pick_ = what;
                pickIndex_ = -1;
            }
            return;
        }
        case Tool::Select:
            // A press on nothing drops the pick, and the contact with it, so moving on across the
            // lot drags nothing.
            pick_ = Pick::None;
            pickIndex_ = -1;
            dragContact_.reset();
            return;
    }
}

void EditorView::DragTo(Vec2 g) {
    if (pick_ == Pick::None)
        return;
    engine::Engine& e = engine();
    const std::optional<editor_link::Footprint> f = editor_link::FootprintOf(e, pick_, pickIndex_);
    if (!f)
        return;
    // The snap comes after the offset, so the thing's own position lands on the grid, not the
    // pointer. With a step of 0.5, going from 5.1 to 5.2 stays at 5.0 and the model is left alone.
    const Vec2 at = Snapped(g + dragOffset_);
    if (at != f->at)
        editor_link::Move(e, pick_, pickIndex_, at, f->yaw);
}

// Shared by the wheel and the Rotate button. The yaw is snapped after the turn is added, so a
// thing that stood between steps is brought onto one.
void EditorView::Turn(float degrees) {
    if (pick_ == Pick::None)
        return;
    // The spawn faces along a side of the lot: it turns a quarter at a time.
    if (pick_ == Pick::Spawn)
        degrees = degrees < 0.0f ? -90.0f : 90.0f;
    const float yaw = editor_link::YawOf(engine(), pick_, pickIndex_);
    editor_link::SetYaw(engine(), pick_, pickIndex_, SnapYaw(yaw + degrees));
}

// --- drawing the draft

void EditorView::RebuildLot() {
    GameObject* root = LotRoot.get();
    if (!root)
        return;
    const editor_link::Lot lot = editor_link::LotOf(engine());
    char key[128];
    // The setting and the bounds to the centimetre decide how the lot looks. While they stay the
    // same the lot is left standing, which makes this cheap enough for Sync to call every frame.
    std::snprintf(key, sizeof key, "%d %.2f %.2f %.2f %.2f", int(lot.setting), lot.min.x, lot.min.y,
                  lot.max.x, lot.max.y);
    if (shownLot_ == key)
        return;
    shownLot_ = key;
    for (engine::Transform* child : root->transform().children())
        child->gameObject().Destroy();
    // A level with just a name, bounds and setting is enough for BuildLot here; the obstacles and
    // markers are drawn by Sync under a root of their own.
    LevelData level;
    level.file = std::string("editor lot ") + key;
    level.lotMin = lot.min;
    level.lotMax = lot.max;
    level.setting = lot.setting;
    auto& holder = root->scene().CreateObject("DraftLot", &root->transform());
    BuildLot(holder, level, 0);
    // The grid: a line every metre across the lot, every fifth a little wider.
    engine::Mesh lines;
    const float w = lot.max.x - lot.min.x, l = lot.max.y - lot.min.y;
    // Lines fall on whole metres of the world, not at steps from the fence: a lot from -7.5 to 7.5
    // gets lines from -7 to 7, with the wide ones at -5, 0 and 5. All of them go into one mesh and
    // so one object.
    for (float x = std::ceil(lot.min.x); x <= lot.max.x; x += 1.0f) {
        const float width = std::fmod(std::fabs(x), 5.0f) < 0.01f ? kGridLine * 2 : kGridLine;
        lines.Append(
            engine::meshes::Quad(width, l),
            glm::translate(engine::Mat4(1.0f), Vec3(x, 0, (lot.min.y + lot.max.y) * 0.5f)));
    }
    for (float z = std::ceil(lot.min.y); z <= lot.max.y; z += 1.0f) {
        const float width = std::fmod(std::fabs(z), 5.0f) < 0.01f ? kGridLine * 2 : kGridLine;
        lines.Append(
            engine::meshes::Quad(w, width),
            glm::translate(engine::Mat4(1.0f), Vec3((lot.min.x + lot.max.x) * 0.5f, 0, z)));
    }
    auto& grid = Mark(holder, "EditorGrid", std::move(lines),
                      look::Shared(engine(), "EditorGrid", {1.0f, 1.0f, 1.0f, 0.22f}), 0.012f);
    grid_ = &grid;
}

void EditorView::Sync() {
    engine::Engine& e = engine();
    RebuildLot();
    GameObject* root = PieceRoot.get();
    if (!root)
        return;
    // The obstacles: one object per placement, remade when its kind or size changes.
    const int n = editor_link::ObstacleCount(e);
    // Surplus pieces go from the end, and both lists shrink together because a piece and its key
    // share an index.
    for (int i = int(pieces_.size()) - 1; i >= n; --i) {
        if (GameObject* p = pieces_[std::size_t(i)].get())
            p->Destroy();
        pieces_.pop_back();
        pieceKeys_.pop_back();
    }
    const auto kinds = ObstacleKinds();
    for (int i = 0; i < n; ++i) {
        const editor_link::Obstacle o = editor_link::ObstacleAt(e, i);
        if (o.kind < 0 || o.kind >= int(kinds.size()))
            continue;
        const ObstacleKind& kind = kinds[std::size_t(o.kind)];
        // Position and yaw are left out of the key on purpose: dragging or turning then only moves
        // the piece, while a new kind, size or colour remakes it. When a deletion shifts the
        // obstacles down, slots that now hold something different are remade by the same test.
        const std::string key = Key(kind.name, o.size) + " " + std::to_string(o.color.r) +
                                std::to_string(o.color.g) + std::to_string(o.color.b);
        if (std::size_t(i) >= pieces_.size()) {
            pieces_.emplace_back();
            pieceKeys_.emplace_back();
        }
        // An object that has gone is remade too, even if its key still matches.
        if (pieceKeys_[std::size_t(i)] != key || !pieces_[std::size_t(i)]) {
            if (GameObject* old = pieces_[std::size_t(i)].get())
                old->Destroy();
            auto& piece =
                root->scene().CreateObject("Placed" + std::to_string(i), &root->transform());
            auto& r = piece.AddComponent<engine::MeshRenderer>();
            r.mesh = std::make_shared<const engine::Mesh>(kind.mesh.build(o.size));
            r.material = kind.paint == ObstaclePaint::Car ? look::CarPaint(e, o.color)
                                                          : look::Paint(e, o.color);
            if (kind.motion) {
                // The moving part, drawn shut.
                auto& part = root->scene().CreateObject(kind.motion->partName, &piece.transform());
                part.transform().SetLocalPosition(kind.motion->origin(o.size));
                auto& pr = part.AddComponent<engine::MeshRenderer>();
                pr.mesh = std::make_shared<const engine::Mesh>(kind.motion->mesh.build(o.size));
                pr.material = look::Paint(e, o.color);
            }
            pieces_[std::size_t(i)] = &piece;
            pieceKeys_[std::size_t(i)] = key;
        }
        Pose(pieces_[std::size_t(i)].get(), o.at, o.yaw);
    }

    // The spawn, the bay and the finish.
    auto mark = [&](engine::Ref<GameObject>& ref, const char* name, engine::Mesh mesh,
                    engine::Color colour, float lift) -> GameObject* {
        // The mark is made on the first call, and `mesh`, `colour` and `lift` count only then.
        // Later calls return the same object, whose size is changed through SetLook. The lifts
        // differ from mark to mark, so flat shapes that overlap do not flicker and the rings, at
        // 0.05, lie on top.
        if (!ref)
            ref = &Mark(*root, name, std::move(mesh),
                        look::Shared(e, std::string("Editor") + name, colour), lift);
        return ref.get();
    };
    // The spawn: the car's space and an arrow the way it faces.
    const std::optional<editor_link::Footprint> spawn =
        editor_link::FootprintOf(e, Pick::Spawn, -1);
    auto spawnMesh = [](Vec2 space) {
        // The arrow takes 0.8 of the space but at most 4 x 2 m: for 2.6 x 5.4 that would be 2.08 x
        // 4.32, so both limits apply.
        engine::Mesh m = Arrow(std::min(4.0f, space.y * 0.8f), std::min(2.0f, space.x * 0.8f));
        m.Append(Outline(space.x, space.y, 0.1f), engine::Mat4(1.0f));
        return m;
    };
    if (GameObject* m =
            mark(spawnMark_, "SpawnMark", spawnMesh({2.6f, 5.4f}), kSpawnColour, 0.03f)) {
        // A mark without a footprint is hidden rather than destroyed, ready for when the draft has
        // one again.
        m->SetActive(spawn.has_value());
        if (spawn) {
            const std::string key = Key("spawn", {spawn->size.x, 0, spawn->size.y});
            if (key != spawnKey_) {
                SetLook(m, spawnMesh(spawn->size));
                spawnKey_ = key;
            }
            Pose(m, spawn->at, spawn->yaw);
        }
    }
    // The bay: its lines and a light fill; the finish a band across it.
    const std::optional<editor_link::Footprint> bay = editor_link::FootprintOf(e, Pick::Bay, -1);
    const std::optional<editor_link::Footprint> finish =
        editor_link::FootprintOf(e, Pick::Finish, -1);
    auto bayMesh = [](Vec2 size) {
        engine::Mesh m = Outline(size.x, size.y, 0.15f);
        return m;
    };
    GameObject* bayLines = mark(bayMark_, "BayMark", bayMesh({3, 5.6f}), kBayColour, 0.025f);
    GameObject* bayFill =
        mark(bayFill_, "BayFill", engine::meshes::Quad(1, 1), {1.0f, 0.82f, 0.15f, 0.22f}, 0.02f);
    GameObject* finishBand =
        mark(finishMark_, "FinishMark", engine::meshes::Quad(1, 0.3f), kFinishColour, 0.035f);
    for (GameObject* m : {bayLines, bayFill})
        if (m) {
            m->SetActive(bay.has_value());
            if (bay)
                Pose(m, bay->at, bay->yaw);
        }
    if (finishBand) {
        finishBand->SetActive(finish.has_value());
        if (finish)
            Pose(finishBand, finish->at, finish->yaw);
    }
    if (bay) {
        const std::string key = Key("bay", {bay->size.x, 0, bay->size.y});
        if (key != bayKey_) {
            SetLook(bayLines, bayMesh(bay->size));
            SetLook(bayFill, engine::meshes::Quad(bay->size.x, bay->size.y));
            // The finish band takes its width from the bay, so it is resized here along with it.
            // For a bay 3 m wide it is 2.7 m, which fits in the 2.85 m between the inner edges of
            // the side lines.
            SetLook(finishBand, engine::meshes::Quad(bay->size.x - 0.3f, 0.3f));
            bayKey_ = key;
        }
    }

    // The rings: the selection in yellow, the obstacle that blocked the check in red.
    auto ring = [&](engine::Ref<GameObject>& ref, const char* name, engine::Color colour,
                    std::string& shownKey, std::optional<editor_link::Footprint> f) {
        GameObject* m = mark(ref, name, Outline(1, 1, kRingWidth), colour, 0.05f);
        if (!m)
            return;
        m->SetActive(f.has_value());
        if (!f)
            return;
        // The ring stands 0.2 m clear on every side, so a 2 x 4 obstacle gets one of 2.4 x 4.4. It
        // is built anew for each size because scaling a unit ring would also stretch its line
        // width.
        const Vec2 size = f->size + Vec2(0.4f);
        const std::string key = Key(name, {size.x, 0, size.y});
        if (key != shownKey) {
            SetLook(m, Outline(size.x, size.y, kRingWidth));
            shownKey = key;
        }
        Pose(m, f->at, f->yaw);
    };
    // An obstacle may have gone since it was picked, so a pick past the end is dropped before its
    // footprint is asked for.
    if (pick_ == Pick::Obstacle && pickIndex_ >= n) {
        pick_ = Pick::None;
        pickIndex_ = -1;
    }
    ring(selectRing_, "SelectionRing", kSelectColour, selectKey_,
         pick_ == Pick::None ? std::nullopt : editor_link::FootprintOf(e, pick_, pickIndex_));
    const int blocking = editor_link::BlockingObstacle(e);
    ring(blockRing_, "BlockingRing", kBlockColour, blockKey_,
         blocking >= 0 ? editor_link::FootprintOf(e, Pick::Obstacle, blocking) : std::nullopt);
}

// The buttons as the draft and the tool stand: the chosen tool lit, Rotate and Delete
// only with something picked, Save only after a passing check; the check's progress and
// outcome in the status line.
void EditorView::ShowButtons() {
    // Runs every frame as well as on a change of tool, so it works everything out from the current
    // state. Each widget is looked up and skipped if absent.
    engine::Engine& e = engine();
    auto light = [&](const engine::Ref<engine::Button>& ref, bool chosen) {
        engine::Button* b = ref.get();
        if (!b)
            return;
        if (auto* image = b->gameObject().GetComponent<engine::Image>())
            image->color = chosen ? chosenColor : toolColor;
        if (engine::Transform* c = b->transform().Find("Caption"))
            if (auto* text = c->gameObject().GetComponent<engine::Text>())
                text->color = chosen ? chosenText : toolText;
    };
    // A button's place in KindButtons is the index of the kind it stands for.
    for (std::size_t k = 0; k < KindButtons.size(); ++k)
        light(KindButtons[k], tool_ == Tool::Obstacle && toolKind_ == int(k));
    light(SpawnButton, tool_ == Tool::Spawn);
    light(BayButton, tool_ == Tool::Bay);
    light(FinishButton, tool_ == Tool::Finish);
    // While a check runs, the buttons that would change, save or drive the draft are off.
    const bool checking = editor_link::Checking(e);
    auto enable = [](const engine::Ref<engine::Button>& ref, bool on) {
        if (engine::Button* b = ref.get())
            b->SetInteractable(on);
    };
    enable(RotateButton, pick_ != Pick::None && !checking);
    enable(DeleteButton, pick_ == Pick::Obstacle && !checking);
    enable(CheckButton, !checking);
    enable(TestDriveButton, !checking && editor_link::CanTestDrive(e));
    enable(SaveButton, !checking && editor_link::CanSave(e));
    enable(NewButton, !checking);
    enable(SettingButton, !checking);
    if (engine::Text* caption = SettingCaption.get())
        caption->text = editor_link::SettingTitle(e);
    if (engine::Text* status = Status.get()) {
        // The hint for the tool in hand is passed to StatusLine along with the engine, which gives
        // back the text to show.
        std::string idle;
        switch (tool_) {
            case Tool::Obstacle:
                idle = std::string("Tap the lot to place a ") +
                       ObstacleKinds()[std::size_t(toolKind_)].name +
                       "; drag to move, wheel or Turn to turn";
                break;
            case Tool::Spawn:
                idle = "Tap the lot where the car starts; Turn faces it along a side";
                break;
            case Tool::Bay:
                idle = "Tap the lot where the bay goes; Turn turns it";
                break;
            case Tool::Finish:
                idle = "Tap along the bay where the car must stop";
                break;
            case Tool::Select:
                idle = "Pick a tool and tap the lot; tap a thing to pick it, drag to move it";
                break;
        }
        status->text = editor_link::StatusLine(e, idle);
        // Long outcomes (a failed check names the car and the obstacle) in smaller type,
        // so they stay on the band (a glyph is about 0.55 of the size wide).
        const float glyphs = float(std::max<std::size_t>(1, status->text.size()));
        // Divides the band's width by the text's estimated width at size 1, counting at least one
        // glyph so that an empty text does not divide by zero. For a band 880 wide, 50 glyphs give
        // 32, while 80 give 20 and are held at 22.
        status->fontSize = std::clamp(statusWidth / (0.55f * glyphs), 22.0f, 32.0f);
    }
    if (GameObject* bar = ProgressBar.get())
        bar->SetActive(checking);
    // The clamp keeps the fill inside the bar whatever progress is reported.
    if (engine::UiRect* fill = ProgressFill.get())
        fill->sizeDelta.x = progressWidth * std::clamp(editor_link::CheckProgress(e), 0.0f, 1.0f);
    // The hint lies over the field, so it shows only while nothing has been typed.
    if (engine::Text* hint = NamePlaceholder.get())
        if (engine::InputField* field = NameField.get())
            hint->gameObject().SetActive(field->text().empty());
}

}  // namespace content
