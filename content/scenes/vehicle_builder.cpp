#include "content/scenes/vehicle_builder.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/look/catalogue.h"
#include "content/look/materials.h"
#include "content/scenes/driver_figure.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/lamp_switch.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text3d.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/camera/seated_legs.h"
#include "game/customization/number_plate.h"
#include "game/level/drive_and_door.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kPlayerTag = "Player";
// Parking speeds: the data's top speed is the car's character, scaled to a car park.
constexpr float kTopSpeedScale = 0.35f;

GameObject& Child(GameObject& parent, std::string name, const Vec3& position,
                  const Vec3& euler = Vec3(0.0f)) {
    GameObject& obj = parent.scene().CreateObject(std::move(name), &parent.transform());
    obj.transform().SetLocalPose(position, euler);
    return obj;
}

void Draw(GameObject& obj, engine::MeshRef mesh, engine::MaterialRef material,
          bool emissive = false) {
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    r.emissive = emissive;
}

void Draw(GameObject& obj, engine::Mesh mesh, engine::MaterialRef material, bool emissive = false) {
    Draw(obj, std::make_shared<const engine::Mesh>(std::move(mesh)), std::move(material), emissive);
}

// The lamps of a vehicle: small boxes on the body that light up with the controller.
struct LampLook {
    engine::Color lit;  // lit colour
    engine::Color off;  // colour of the dark lens
};
const LampLook kHeadLamp{{1.0f, 0.97f, 0.86f, 1}, {0.78f, 0.80f, 0.82f, 1}};
const LampLook kIndicatorLamp{{1.0f, 0.58f, 0.05f, 1}, {0.60f, 0.38f, 0.10f, 1}};
const LampLook kBrakeLamp{{1.0f, 0.08f, 0.05f, 1}, {0.42f, 0.05f, 0.05f, 1}};
const LampLook kReverseLamp{{1.0f, 1.0f, 0.96f, 1}, {0.70f, 0.70f, 0.72f, 1}};

GameObject& Lamp(GameObject& root, std::string name, const Vec3& position,
                 const engine::MeshRef& mesh, const LampLook& look, std::function<bool()> state) {
    GameObject& obj = Child(root, std::move(name), position);
    Draw(obj, mesh, engine::LampSwitch::MaterialFor(obj.engine(), look.off));
    auto& lamp = obj.AddComponent<engine::LampSwitch>();
    lamp.color = look.lit;
    lamp.offColor = look.off;
    lamp.state = std::move(state);
    return obj;
}

void Lamps(GameObject& root, engine::VehicleController& controller, float w, float y, float l) {
    engine::Ref<engine::VehicleController> car(&controller);
    auto blinks = [car](bool left) {
        return [car, left] {
            if (!car || !car->indicatorLampOn())
                return false;
            const engine::IndicatorMode mode = car->indicatorMode();
            return mode == engine::IndicatorMode::All ||
                   mode == (left ? engine::IndicatorMode::Left : engine::IndicatorMode::Right);
        };
    };
    const auto head =
        std::make_shared<const engine::Mesh>(engine::meshes::Box({0.30f, 0.12f, 0.04f}));
    const auto small =
        std::make_shared<const engine::Mesh>(engine::meshes::Box({0.09f, 0.08f, 0.04f}));
    const auto tail =
        std::make_shared<const engine::Mesh>(engine::meshes::Box({0.28f, 0.12f, 0.04f}));
    const float front = l * 0.5f + 0.01f, back = -l * 0.5f - 0.01f;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;  // left is −X
        const float s = left ? -1.0f : 1.0f;
        const char* tag = left ? "L" : "R";
        GameObject& headLight =
            Lamp(root, std::string("HeadLight") + tag, {s * (w * 0.5f - 0.30f), y, front}, head,
                 kHeadLamp, [car] { return car && car->lowBeamHeadLights(); });
        // The beam: a cone ahead, dipped a little, lighting the ground (seen at night).
        auto& beam = headLight.AddComponent<engine::LocalLight>();
        beam.shape = engine::LocalLight::Shape::Spot;
        beam.direction = {0.0f, -0.12f, 1.0f};
        beam.spotDegrees = 28.0f;
        beam.spotSoftness = 0.5f;
        beam.range = 24.0f;
        beam.intensity = 140.0f;
        beam.color = {1.0f, 0.95f, 0.84f, 1};
        beam.state = [car] { return car && car->lowBeamHeadLights(); };
        Lamp(root, std::string("IndicatorFront") + tag, {s * (w * 0.5f - 0.10f), y, front}, small,
             kIndicatorLamp, blinks(left));
        Lamp(root, std::string("BrakeLight") + tag, {s * (w * 0.5f - 0.28f), y, back}, tail,
             kBrakeLamp, [car] { return car && car->brakeLightsOn(); });
        Lamp(root, std::string("ReverseLight") + tag, {s * (w * 0.5f - 0.52f), y - 0.02f, back},
             small, kReverseLamp, [car] { return car && car->reverseLightsOn(); });
        Lamp(root, std::string("IndicatorBack") + tag, {s * (w * 0.5f - 0.10f), y, back}, small,
             kIndicatorLamp, blinks(left));
    }
}

// A box centred at `centre` of the object, drawn and (optionally) hit.
void SolidBox(GameObject& obj, const Vec3& size, const Vec3& centre, const engine::MaterialRef& m,
              bool collider) {
    if (collider) {
        auto& c = obj.AddComponent<engine::BoxCollider>();
        c.SetSize(size);
        c.SetCenter(centre);
    }
    Draw(
        obj,
        [&] {
            engine::Mesh mesh = engine::meshes::RoundedBox(size, 0.08f, 2);
            for (auto& p : mesh.positions)
                p += centre;
            return mesh;
        }(),
        m);
}

// A seated or standing driver, rigged for the animator (driver_figure.h).
void Figure(GameObject& obj, bool seated) {
    BuildDriverFigure(obj, seated);
}

}  // namespace

engine::MaterialRef VehiclePaintMaterial(engine::Engine& engine, const VehicleData& vehicle,
                                         int index, VehicleUse use) {
    const std::string name =
        (use == VehicleUse::Garage ? "CarMat" : "GamePlayCarMat") + std::to_string(index);
    engine::MaterialRef paint = look::Shared(engine, name, vehicle.color);
    paint->SetReflectivity(0.3f);  // a clear coat over the paint
    return paint;
}

engine::MaterialRef VehicleRimMaterial(engine::Engine& engine, int index) {
    // The wheels wear the first rim style until the shop fits another: the rim pictures
    // carry tyre and rim both, untinted.
    const std::string name = "tyreMat" + std::to_string(index);
    const bool made = look::Exists(engine, name);
    engine::MaterialRef rims = look::Shared(engine, name, engine::Color::White());
    if (!made && !look::Rims().empty())
        rims->SetMainTexture(look::Rims().front().texture);
    return rims;
}

namespace {

void BuildVehicle(GameObject& root, const VehicleData& d, int index, VehicleUse use) {
    const float w = d.bodySize.x, h = d.bodySize.y, l = d.bodySize.z;
    const float lowerHeight = (h - d.rideHeight) * 0.5f;
    const float cabinHeight = h - d.rideHeight - lowerHeight;
    root.transform().SetLocalPose({0, 0.05f, 0}, Vec3(0.0f));
    root.SetTag(kPlayerTag);
    root.SetLayer(kVehicleLayer);

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(d.mass);
    body.SetCenterOfMass({0, d.rideHeight + lowerHeight * 0.5f, 0});
    body.SetLinearDamping(0.05f);
    body.SetAngularDamping(0.3f);

    // Paint: the garage car and the driving car each draw with their own shared material,
    // so what is fitted in the garage reaches the level.
    const auto paint = VehiclePaintMaterial(root.engine(), d, index, use);
    const auto glass = look::Shared(root.engine(), "Glass", {0.12f, 0.16f, 0.22f, 1});
    const auto tyre = VehicleRimMaterial(root.engine(), index);
    glass->SetReflectivity(0.85f);  // a mirror-like sheen

    GameObject& lower = Child(root, "Body", Vec3(0.0f));
    lower.SetTag(kPlayerTag);
    lower.SetLayer(kVehicleLayer);
    SolidBox(lower, {w, lowerHeight, l}, {0, d.rideHeight + lowerHeight * 0.5f, 0}, paint, true);
    GameObject& cabin = Child(root, "Cabin", Vec3(0.0f));
    cabin.SetTag(kPlayerTag);
    cabin.SetLayer(kVehicleLayer);
    const float cabinLength = l * 0.52f;
    SolidBox(cabin, {w * 0.9f, cabinHeight, cabinLength},
             {0, d.rideHeight + lowerHeight + cabinHeight * 0.5f, -l * 0.06f}, glass, true);

    // The shade of the body close to the ground, following the car.
    auto& contact = root.AddComponent<engine::ContactShadow>();
    contact.centre = {0, 0.03f, 0};
    contact.size = {w + 0.35f, l + 0.45f};

    auto& controller = root.AddComponent<engine::VehicleController>();
    controller.maxEngineForce = d.engineForce;
    controller.maxBrakeForce = d.brakeForce;
    controller.maxSteerAngle = d.maxSteerAngle;
    controller.topSpeed = d.topSpeed * kTopSpeedScale;
    controller.topSpeedReverse = 15.0f;
    const auto wheelMesh =
        std::make_shared<const engine::Mesh>(engine::meshes::Wheel(d.wheelRadius, 0.22f, 18));
    const float axleZ = d.wheelbase * 0.5f;
    const float trackX = d.track * 0.5f;
    int wheelIndex = 0;
    for (int axle = 0; axle < 2; ++axle) {
        for (int side = 0; side < 2; ++side) {
            const bool front = axle == 0;
            engine::WheelSettings ws;
            // Hub height with the wheel hanging: standing, the springs compress about 8 cm
            // and the root settles near ground level.
            ws.position = {side == 0 ? -trackX : trackX, d.wheelRadius - 0.06f,
                           front ? axleZ : -axleZ};
            ws.radius = d.wheelRadius;
            ws.width = 0.22f;
            ws.front = front;
            ws.steered = front;
            ws.driven = d.drive == DriveLayout::All || (front == (d.drive == DriveLayout::Front));
            ws.handbrake = !front;
            static const char* kNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
            GameObject& visual = Child(root, kNames[wheelIndex++], ws.position);
            Draw(visual, wheelMesh, tyre);
            ws.visual = &visual;
            controller.wheels.push_back(ws);
        }
    }

    // Doors pivot at their front edge. The right door's hinge frame is turned upside down,
    // so the same (0, 60, 0) opens both doors outwards.
    auto& doors = root.AddComponent<game::DriveAndDoor>();
    const float doorLength = std::min(1.1f, l * 0.26f);
    const float doorHeight = lowerHeight + cabinHeight * 0.6f;
    const float hingeZ = l * 0.12f;
    const float hingeY = d.rideHeight + doorHeight * 0.5f;
    const auto panelMesh =
        std::make_shared<const engine::Mesh>(engine::meshes::Box({0.05f, doorHeight, doorLength}));
    for (int side = 0; side < 2; ++side) {
        GameObject& frame =
            Child(root, side == 0 ? "DoorFrameL" : "DoorFrameR",
                  {side == 0 ? -w * 0.5f - 0.02f : w * 0.5f + 0.02f, hingeY, hingeZ},
                  side == 0 ? Vec3(0.0f) : Vec3(0, 0, 180));
        GameObject& door = Child(frame, side == 0 ? "DoorL" : "DoorR", Vec3(0.0f));
        GameObject& panel = Child(door, "DoorPanel", {0, 0, -doorLength * 0.5f});
        Draw(panel, panelMesh, paint);
        doors.Door.push_back(&door);
    }

    // The seat: a hand's width above the floor, lower in a low car so that the driver's
    // head stays under the roof.
    const float seatY = std::min(d.rideHeight + 0.25f, h - kFigureSeatedHeight - 0.06f);
    const float seatX = -trackX * 0.45f;
    GameObject& driver = Child(root, "Driver", {seatX, seatY, 0.0f});
    Figure(driver, true);
    doors.Driver = &driver;
    // The figure that gets out starts where the seated one sat: lowered until its hips
    // are on the seat, its legs folded to the pedals (SeatedLegs). It turns to the door,
    // slides out through it, stands up beside the car and steps away towards its back.
    const float exitY = seatY + kFigureSeatHipHeight - kFigureHipHeight;
    GameObject& exitDriver = Child(root, "ExitDriver", {seatX, exitY, 0.0f});
    Figure(exitDriver, false);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "GetOut";
    const float outside = -w * 0.5f - 0.30f - seatX;  // hips just past the door sill
    clip->keys = {{0.0f, Vec3(0.0f), Vec3(0.0f)},
                  {1.2f, Vec3(0.0f), Vec3(0, -90, 0)},
                  {2.1f, Vec3(outside, 0.0f, 0.1f), Vec3(0, -90, 0)},
                  {2.8f, Vec3(outside - 0.3f, -exitY, 0.2f), Vec3(0, -90, 0)},
                  {3.6f, Vec3(outside - 0.9f, -exitY, -0.6f), Vec3(0, -150, 0)}};
    auto& animator = exitDriver.AddComponent<engine::Animator>();
    animator.clip = clip;
    animator.SetEnabled(false);
    auto& legs = exitDriver.AddComponent<game::SeatedLegs>();
    legs.seatedHeight = exitY;
    legs.standingHeight = 0.0f;
    exitDriver.SetActive(false);
    doors.ExitDriver = &exitDriver;

    GameObject& camera = Child(root, "WinCamera", {0, 2.6f, -l - 2.0f}, {16, 0, 0});
    camera.AddComponent<engine::Camera>().depth = 1.0f;  // over the driving camera once shown
    camera.SetActive(false);
    doors.Camera = &camera;

    Lamps(root, controller, w, d.rideHeight + lowerHeight * 0.72f, l);

    // Number plates at both ends; the text comes from the garage's plate entry. The plate's
    // face sits 1 mm behind the text (the text is read from the plate's −Z side).
    const auto plateMesh = [] {
        engine::Mesh mesh = engine::meshes::Box({0.52f, 0.12f, 0.01f});
        for (auto& p : mesh.positions)
            p.z += 0.006f;
        return std::make_shared<const engine::Mesh>(std::move(mesh));
    }();
    // The garage shows the stored plate text through NumberPlate; the driving car keeps
    // its plates blank.
    game::NumberPlate* plates =
        use == VehicleUse::Garage ? &root.AddComponent<game::NumberPlate>() : nullptr;
    for (int end = 0; end < 2; ++end) {
        GameObject& plate = Child(root, end == 0 ? "FrontPlate" : "BackPlate",
                                  {0, d.rideHeight + lowerHeight * 0.45f,
                                   end == 0 ? l * 0.5f + 0.01f : -l * 0.5f - 0.01f},
                                  end == 0 ? Vec3(0, 180, 0) : Vec3(0.0f));
        Draw(plate, plateMesh, look::Shared(root.engine(), "Plate", {0.95f, 0.95f, 0.9f, 1}));
        auto& text = plate.AddComponent<engine::Text3D>();
        text.color = engine::Color::Black();
        text.characterSize = 0.09f;
        if (plates)
            (end == 0 ? plates->FrontPlate : plates->BackPlate) = &text;
    }
}

}  // namespace

std::vector<engine::TemplateRef> MakeVehicleTemplates(const std::vector<VehicleData>& vehicles,
                                                      VehicleUse use) {
    std::vector<engine::TemplateRef> out;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const VehicleData d = vehicles[i];
        const int index = int(i);
        out.push_back(engine::MakeTemplate(
            d.name, [d, index, use](GameObject& root) { BuildVehicle(root, d, index, use); }));
    }
    return out;
}

}  // namespace content
