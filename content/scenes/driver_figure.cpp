#include "content/scenes/driver_figure.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/look/materials.h"
#include "content/look/mesh_kit.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/ik_racer.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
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

// Every part of every figure (and the pedals) is one of two unit shapes, sized by its
// object's scale: a rounded block (limbs, body, shoes) and a ball (head, hands, face).
// Renderers of one mesh and one material are drawn as one instanced batch, so a figure
// costs a draw call per shape and colour rather than one per body part.
const engine::MeshRef& UnitBox() {
    static const engine::MeshRef kBox =
        std::make_shared<const engine::Mesh>(look::BevelBox(Vec3(1.0f), Vec3(0.0f), 0.42f, 3));
    return kBox;
}
const engine::MeshRef& UnitBall() {
    static const engine::MeshRef kBall =
        std::make_shared<const engine::Mesh>(look::BevelBox(Vec3(1.0f), Vec3(0.0f), 0.5f, 5));
    return kBall;
}

// What a part wears: every part of every figure draws with one white material, its colour
// a tint of its renderer, so a figure's parts of one shape are one batch whatever their
// colours.
struct Cloth {
    engine::MaterialRef material;  // the figures' shared white material
    engine::Color color;           // display colour of this part
};

// Draws `obj` as the unit `shape` scaled to `size` metres, centred on its origin.
void DrawShape(GameObject& obj, const engine::MeshRef& shape, const Vec3& size,
               const Cloth& cloth) {
    obj.transform().SetLocalScale(size);
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = shape;
    r.material = cloth.material;
    r.tint = cloth.color;
}
void DrawBox(GameObject& obj, const Vec3& size, const Cloth& cloth) {
    DrawShape(obj, UnitBox(), size, cloth);
}

engine::MaterialRef FigureMaterial(engine::Engine& owner) {
    return look::Shared(owner, "DriverFigure", engine::Color::White());
}

// The steering wheel: a rim round the y axis (its base at y = 0) on two spokes and a hub.
engine::Mesh SteeringWheelMesh(float radius) {
    std::vector<Vec2> ring;
    constexpr int kSteps = 10;
    constexpr float kTube = 0.016f;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = -6.28318530718f * float(i) / float(kSteps);  // clockwise: out on the left
        ring.push_back({kTube * std::cos(t), radius + kTube * std::sin(t)});
    }
    engine::Mesh m = look::Lathe(ring, 32);
    m.Append(look::BevelBox({0.022f, 0.035f, 2.0f * radius}, Vec3(0.0f), 0.01f, 1),
             engine::Mat4(1.0f));
    m.Append(look::BevelBox({0.035f, 0.08f, 0.08f}, Vec3(0.0f), 0.012f, 1), engine::Mat4(1.0f));
    // The rim's axis (x) turned to y, the whole lifted onto its base.
    look::Transform(m, glm::translate(engine::Mat4(1.0f), Vec3(0, 0.015f, 0)) *
                           glm::rotate(engine::Mat4(1.0f), 1.5707963f, Vec3(0, 0, 1)));
    return m;
}

struct Builder {
    explicit Builder(engine::Engine& e) : owner(e) {}
    engine::Engine& owner;  // the engine whose materials the figure wears
    engine::MaterialRef figure = FigureMaterial(owner);
    Cloth shirt{figure, {0.20f, 0.45f, 0.80f, 1}};
    Cloth skin{figure, {0.93f, 0.76f, 0.62f, 1}};
    Cloth trousers{figure, {0.15f, 0.15f, 0.18f, 1}};
    // Hair, eyes and mouth are one dark brown; shoes, pedals and the wheel one near-black.
    Cloth hair{figure, {0.22f, 0.14f, 0.08f, 1}};
    Cloth dark{figure, {0.08f, 0.08f, 0.09f, 1}};

    GameObject& Node(GameObject& parent, std::string name, const Vec3& position,
                     const Vec3& euler = Vec3(0.0f)) {
        GameObject& obj = parent.scene().CreateObject(std::move(name), &parent.transform());
        obj.transform().SetLocalPose(position, euler);
        return obj;
    }
    // A drawn part of a bone: a shape on its own child, so the bone keeps its pivot and
    // its scale of 1 (the shape's size is the child's scale, and nothing hangs below it).
    void Shape(GameObject& bone, const std::string& part, const engine::MeshRef& shape,
               const Vec3& size, const Vec3& centre, const Cloth& cloth) {
        DrawShape(Node(bone, bone.name() + part, centre), shape, size, cloth);
    }
    void Shape(GameObject& bone, const Vec3& size, const Vec3& centre, const Cloth& cloth) {
        Shape(bone, "Shape", UnitBox(), size, centre, cloth);
    }
    // Upper bone, lower bone and end of one limb, hanging straight down from `joint`: a
    // sleeve and a hand, or a trouser leg and a shoe.
    GameObject& Limb(GameObject& parent, const char* side, bool arm, const Vec3& joint,
                     const Vec3& upperEuler, const Vec3& lowerEuler) {
        const std::string s(side);
        const float upperLen = arm ? kUpperArm : kUpperLeg;
        const float lowerLen = arm ? kLowerArm : kLowerLeg;
        const float thick = arm ? 0.105f : 0.15f;
        GameObject& upper = Node(parent, s + (arm ? "UpperArm" : "UpperLeg"), joint, upperEuler);
        Shape(upper, {thick, upperLen + thick * 0.5f, thick}, {0, -upperLen * 0.5f, 0},
              arm ? shirt : trousers);
        GameObject& lower =
            Node(upper, s + (arm ? "LowerArm" : "LowerLeg"), {0, -upperLen, 0}, lowerEuler);
        Shape(lower, {thick * 0.85f, lowerLen + thick * 0.4f, thick * 0.85f},
              {0, -lowerLen * 0.5f, 0}, arm ? shirt : trousers);
        GameObject& end = Node(lower, s + (arm ? "Hand" : "Foot"), {0, -lowerLen, 0});
        if (arm)
            Shape(end, "Shape", UnitBall(), {0.085f, 0.12f, 0.06f}, {0, -0.05f, 0}, skin);
        else
            Shape(end, "Shape", UnitBox(), {0.11f, 0.08f, 0.26f}, {0, -0.01f, 0.06f}, dark);
        return end;
    }

    // A head with a face (eyes, nose, mouth, ears) and hair over its crown and back.
    void Head(GameObject& head) {
        Shape(head, "Shape", UnitBall(), {0.20f, 0.245f, 0.22f}, {0, 0.13f, 0}, skin);
        Shape(head, "Hair", UnitBall(), {0.215f, 0.17f, 0.232f}, {0, 0.195f, -0.016f}, hair);
        Shape(head, "Fringe", UnitBall(), {0.17f, 0.06f, 0.08f}, {0, 0.225f, 0.07f}, hair);
        for (float x : {-1.0f, 1.0f}) {
            Shape(head, x < 0 ? "EyeL" : "EyeR", UnitBall(), {0.032f, 0.036f, 0.02f},
                  {x * 0.043f, 0.15f, 0.103f}, hair);
            Shape(head, x < 0 ? "EarL" : "EarR", UnitBall(), {0.03f, 0.06f, 0.045f},
                  {x * 0.10f, 0.13f, 0.0f}, skin);
        }
        Shape(head, "Nose", UnitBall(), {0.032f, 0.05f, 0.045f}, {0, 0.115f, 0.11f}, skin);
        Shape(head, "Mouth", UnitBall(), {0.06f, 0.012f, 0.012f}, {0, 0.065f, 0.099f}, hair);
    }

    void Body(GameObject& figure, bool seated) {
        GameObject& hips = Node(figure, "Hips", {0, seated ? kSeatHipHeight : kHipHeight, 0});
        Shape(hips, {0.34f, 0.17f, 0.22f}, Vec3(0.0f), trousers);
        GameObject& spine = Node(hips, "Spine", {0, 0.06f, 0});
        Shape(spine, {0.38f, 0.52f, 0.23f}, {0, 0.25f, 0}, shirt);
        Shape(spine, "Neck", UnitBall(), {0.10f, 0.12f, 0.10f}, {0, 0.50f, 0}, skin);
        GameObject& head = Node(spine, "Head", {0, 0.52f, 0});
        Head(head);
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

        GameObject& wheel = Node(vehicle, "SteeringWheel", seat + kWheelCentre, kWheelTilt);
        static const engine::MeshRef kRim =
            std::make_shared<const engine::Mesh>(SteeringWheelMesh(kWheelRadius));
        auto& rim = wheel.AddComponent<engine::MeshRenderer>();
        rim.mesh = kRim;
        rim.material = dark.material;
        rim.tint = dark.color;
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
