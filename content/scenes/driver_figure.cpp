#include "content/scenes/driver_figure.h"

#include <memory>
#include <string>

#include "content/look/materials.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/ik_racer.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

// Proportions of the figure, metres. A limb bone sits at its joint and its child at the
// next joint straight below it (along the bone's −Y).
constexpr float kHipHeight = kFigureHipHeight;          // standing, above the feet
constexpr float kSeatHipHeight = kFigureSeatHipHeight;  // seated, above the seat
constexpr float kUpperArm = 0.28f;
constexpr float kLowerArm = 0.26f;
constexpr float kUpperLeg = 0.42f;
constexpr float kLowerLeg = 0.38f;
constexpr float kShoulderX = 0.25f;
constexpr float kHipX = 0.10f;

// Where the seated driver's hands and feet go, in the figure's seat frame (x right, y up,
// z forward), metres and degrees.
constexpr Vec3 kWheelCentre{0.0f, 0.50f, 0.45f};
constexpr Vec3 kWheelTilt{-70.0f, 0.0f, 0.0f};  // the wheel's axis leans back to the driver
constexpr float kWheelRadius = 0.17f;
constexpr float kGripX = 0.15f;          // "ten to two", wheel frame
constexpr float kGripUp = 0.07f;         // wheel frame, along the rim's upper half
constexpr Vec3 kGripTurn{-20.0f, 0, 0};  // fingers forwards over the rim
constexpr Vec3 kPedal{0.10f, -0.22f, 0.62f};
constexpr Vec3 kPedalTilt{-30.0f, 0, 0};  // toes up
constexpr Vec3 kLookAhead{0.0f, 0.62f, 2.5f};

// Every box of every figure (and the pedals) is this one 1 m cube, sized by its object's
// scale: renderers of one mesh and one material are drawn as one instanced batch, so a
// figure costs a draw call per cloth colour rather than one per body part.
const engine::MeshRef& UnitBox() {
    static const engine::MeshRef kBox =
        std::make_shared<const engine::Mesh>(engine::meshes::Box(Vec3(1.0f)));
    return kBox;
}

// Draws `obj` as a box of `size` metres, centred on its origin.
void DrawBox(GameObject& obj, const Vec3& size, const engine::MaterialRef& material) {
    obj.transform().SetLocalScale(size);
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = UnitBox();
    r.material = material;
}

struct Builder {
    explicit Builder(engine::Engine& e) : owner(e) {}
    engine::Engine& owner;  // the engine whose materials the figure wears
    engine::MaterialRef shirt = look::Shared(owner, "DriverShirt", {0.20f, 0.45f, 0.80f, 1});
    engine::MaterialRef skin = look::Shared(owner, "DriverSkin", {0.93f, 0.76f, 0.62f, 1});
    engine::MaterialRef trousers = look::Shared(owner, "DriverTrousers", {0.15f, 0.15f, 0.18f, 1});

    GameObject& Node(GameObject& parent, std::string name, const Vec3& position,
                     const Vec3& euler = Vec3(0.0f)) {
        GameObject& obj = parent.scene().CreateObject(std::move(name), &parent.transform());
        obj.transform().SetLocalPose(position, euler);
        return obj;
    }
    // The drawn part of a bone: a box on its own child, so the bone keeps its pivot and
    // its scale of 1 (the box's size is the child's scale, and nothing hangs below it).
    void Shape(GameObject& bone, const Vec3& size, const Vec3& centre,
               const engine::MaterialRef& material) {
        DrawBox(Node(bone, bone.name() + "Shape", centre), size, material);
    }
    // Upper bone, lower bone and end of one limb, hanging straight down from `joint`.
    GameObject& Limb(GameObject& parent, const char* side, bool arm, const Vec3& joint,
                     const Vec3& upperEuler, const Vec3& lowerEuler) {
        const std::string s(side);
        const float upperLen = arm ? kUpperArm : kUpperLeg;
        const float lowerLen = arm ? kLowerArm : kLowerLeg;
        const float thick = arm ? 0.10f : 0.14f;
        const auto& cloth = arm ? shirt : trousers;
        GameObject& upper = Node(parent, s + (arm ? "UpperArm" : "UpperLeg"), joint, upperEuler);
        Shape(upper, {thick, upperLen, thick}, {0, -upperLen * 0.5f, 0}, cloth);
        GameObject& lower =
            Node(upper, s + (arm ? "LowerArm" : "LowerLeg"), {0, -upperLen, 0}, lowerEuler);
        Shape(lower, {thick * 0.9f, lowerLen, thick * 0.9f}, {0, -lowerLen * 0.5f, 0}, cloth);
        GameObject& end = Node(lower, s + (arm ? "Hand" : "Foot"), {0, -lowerLen, 0});
        if (arm)
            Shape(end, {0.08f, 0.10f, 0.06f}, {0, -0.05f, 0}, skin);
        else
            Shape(end, {0.11f, 0.06f, 0.24f}, {0, 0.0f, 0.06f}, trousers);
        return end;
    }

    void Body(GameObject& figure, bool seated) {
        GameObject& hips = Node(figure, "Hips", {0, seated ? kSeatHipHeight : kHipHeight, 0});
        Shape(hips, {0.36f, 0.14f, 0.22f}, Vec3(0.0f), trousers);
        GameObject& spine = Node(hips, "Spine", {0, 0.06f, 0});
        Shape(spine, {0.40f, 0.50f, 0.24f}, {0, 0.25f, 0}, shirt);
        GameObject& head = Node(spine, "Head", {0, 0.52f, 0});
        Shape(head, {0.22f, 0.26f, 0.24f}, {0, 0.13f, 0}, skin);
        // Seated: arms reach forwards, thighs lie forwards and shins hang down.
        const Vec3 upperArm = seated ? Vec3(-50, 0, 0) : Vec3(0.0f);
        const Vec3 lowerArm = seated ? Vec3(-30, 0, 0) : Vec3(0.0f);
        const Vec3 upperLeg = seated ? Vec3(-90, 0, 0) : Vec3(0.0f);
        const Vec3 lowerLeg = seated ? Vec3(90, 0, 0) : Vec3(0.0f);
        Limb(spine, "Left", true, {-kShoulderX, 0.46f, 0}, upperArm, lowerArm);
        Limb(spine, "Right", true, {kShoulderX, 0.46f, 0}, upperArm, lowerArm);
        Limb(hips, "Left", false, {-kHipX, -0.02f, 0}, upperLeg, lowerLeg);
        Limb(hips, "Right", false, {kHipX, -0.02f, 0}, upperLeg, lowerLeg);
    }

    // The wheel, the pedals and the look target in the vehicle, and the figure's IK.
    void Controls(GameObject& figure) {
        GameObject& vehicle =
            figure.transform().parent() ? figure.transform().parent()->gameObject() : figure;
        const Vec3 seat = figure.transform().localPosition();
        const auto dark = look::Shared(owner, "DriverControls", {0.08f, 0.08f, 0.09f, 1});

        GameObject& wheel = Node(vehicle, "SteeringWheel", seat + kWheelCentre, kWheelTilt);
        static const engine::MeshRef kRim =
            std::make_shared<const engine::Mesh>(engine::meshes::Cylinder(kWheelRadius, 0.03f, 20));
        auto& rim = wheel.AddComponent<engine::MeshRenderer>();
        rim.mesh = kRim;
        rim.material = dark;
        GameObject& leftGrip = Node(wheel, "LeftHandTarget", {-kGripX, 0, kGripUp}, kGripTurn);
        GameObject& rightGrip = Node(wheel, "RightHandTarget", {kGripX, 0, kGripUp}, kGripTurn);

        GameObject& leftPedal =
            Node(vehicle, "LeftFootTarget", seat + Vec3(-kPedal.x, kPedal.y, kPedal.z), kPedalTilt);
        GameObject& rightPedal = Node(vehicle, "RightFootTarget", seat + kPedal, kPedalTilt);
        for (GameObject* pedal : {&leftPedal, &rightPedal})
            DrawBox(*pedal, {0.09f, 0.02f, 0.16f}, dark);  // IK reads its pose, never its scale
        GameObject& look = Node(vehicle, "DriverLookTarget", seat + kLookAhead);

        figure.AddComponent<engine::Animator>();
        auto& ik = figure.AddComponent<game::IKRacer>();
        ik.rightHandTarget = &rightGrip;
        ik.leftHandTarget = &leftGrip;
        ik.leftFootTarget = &leftPedal;
        ik.rightFootTarget = &rightPedal;
        ik.driverLookTarget = &look;
        ik.seatPosition = seat;
    }
};

}  // namespace

void BuildDriverFigure(GameObject& figure, bool seated) {
    Builder b(figure.engine());
    b.Body(figure, seated);
    if (seated)
        b.Controls(figure);
}

}  // namespace content
