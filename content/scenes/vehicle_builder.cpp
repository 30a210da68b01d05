#include "content/scenes/vehicle_builder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/look/car_body.h"
#include "content/look/catalogue.h"
#include "content/look/materials.h"
#include "content/look/mesh_kit.h"
#include "content/look/wheel_look.h"
#include "content/scenes/customization_ui.h"
#include "content/scenes/driver_figure.h"
#include "content/scenes/rim_fit.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/lamp_switch.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text3d.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/camera/seated_legs.h"
#include "game/customization/car_custom_manager.h"
#include "game/customization/number_plate.h"
#include "game/level/drive_and_door.h"
#include "game/progress/progress_store.h"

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

// The lamps of a vehicle: small boxes on the body that light up with the controller.
struct LampLook {
    engine::Color lit;  // lit colour
    engine::Color off;  // colour of the dark lens
};
const LampLook kHeadLamp{{1.0f, 0.97f, 0.86f, 1}, {0.78f, 0.80f, 0.82f, 1}};
const LampLook kIndicatorLamp{{1.0f, 0.58f, 0.05f, 1}, {0.60f, 0.38f, 0.10f, 1}};
const LampLook kBrakeLamp{{1.0f, 0.08f, 0.05f, 1}, {0.42f, 0.05f, 0.05f, 1}};
const LampLook kReverseLamp{{1.0f, 1.0f, 0.96f, 1}, {0.70f, 0.70f, 0.72f, 1}};

// Everything a vehicle draws that depends only on its data, made once per template set
// and shared by every car built from it.
struct CarLook {
    look::CarBody body;
    engine::MeshRef paint, glass, doorLeft, doorRight, plate;
    engine::MeshRef headLamp, frontIndicator, tailLamp, reverseLamp, rearIndicator;
    std::vector<engine::MeshRef> wheels;  // tyre and rim, by rim design
    // What the lower body and the greenhouse are hit by, their hulls worked out once.
    std::shared_ptr<const engine::MeshHull> lowerHull, cabinHull;
};

engine::MeshRef Share(engine::Mesh mesh) {
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

engine::MeshRef LampMesh(const look::BodySpot& spot) {
    return Share(look::BevelBox(spot.size, Vec3(0.0f), std::min(0.02f, spot.size.y * 0.3f), 2));
}

std::shared_ptr<const CarLook> MakeCarLook(const VehicleData& d) {
    auto look = std::make_shared<CarLook>();
    look::CarMeasures m;
    m.size = d.bodySize;
    m.rideHeight = d.rideHeight;
    m.wheelbase = d.wheelbase;
    m.track = d.track;
    m.wheelRadius = d.wheelRadius;
    look->body = look::MakeCarBody(d.body, m);
    look::CarBody& b = look->body;
    // The hulls' corners, drawn in by the margin a hull keeps round its points, so that it
    // ends where the body does.
    for (std::vector<Vec3>* hull : {&b.lowerHull, &b.cabinHull})
        *hull = look::InsetBy(*hull, engine::MeshCollider::kMargin);
    // Bullet's shape of each hull is worked out once (ahead by PrepareVehicleLook, or by
    // the first build of the car) rather than in every build.
    look->lowerHull = std::make_shared<const engine::MeshHull>(b.lowerHull);
    look->cabinHull = std::make_shared<const engine::MeshHull>(b.cabinHull);
    look->paint = Share(std::move(b.paint));
    look->glass = Share(std::move(b.glass));
    look->doorLeft = Share(std::move(b.doorLeft));
    look->doorRight = Share(std::move(b.doorRight));
    for (const look::RimDesign& design : look::RimDesigns())
        look->wheels.push_back(Share(look::WheelMesh(design, d.wheelRadius)));
    // Lamps of one size share one mesh (and one batch per colour).
    look->headLamp = LampMesh(b.headLamp);
    look->tailLamp = b.tailLamp.size == b.headLamp.size ? look->headLamp : LampMesh(b.tailLamp);
    look->frontIndicator = LampMesh(b.frontIndicator);
    auto small = [&](const look::BodySpot& spot) {
        return spot.size == b.frontIndicator.size ? look->frontIndicator : LampMesh(spot);
    };
    look->reverseLamp = small(b.reverseLamp);
    look->rearIndicator = small(b.rearIndicator);
    look->plate = [&] {
        // The plate's face sits 1 mm behind the text (the text is read from its −Z side).
        engine::Mesh mesh = look::BevelBox(
            b.frontPlate.size, Vec3(0, 0, b.frontPlate.size.z * 0.5f + 0.001f), 0.004f, 1);
        return Share(std::move(mesh));
    }();
    return look;
}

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

// The lamps sit where the body says (its right-hand spots; the left ones mirror x).
void Lamps(GameObject& root, engine::VehicleController& controller, const CarLook& look) {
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
    const look::CarBody& b = look.body;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;  // left is −X
        const float s = left ? -1.0f : 1.0f;
        const char* tag = left ? "L" : "R";
        auto at = [s](const look::BodySpot& spot) {
            return Vec3(s * spot.centre.x, spot.centre.y, spot.centre.z);
        };
        GameObject& headLight =
            Lamp(root, std::string("HeadLight") + tag, at(b.headLamp), look.headLamp, kHeadLamp,
                 [car] { return car && car->lowBeamHeadLights(); });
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
        Lamp(root, std::string("IndicatorFront") + tag, at(b.frontIndicator), look.frontIndicator,
             kIndicatorLamp, blinks(left));
        Lamp(root, std::string("BrakeLight") + tag, at(b.tailLamp), look.tailLamp, kBrakeLamp,
             [car] { return car && car->brakeLightsOn(); });
        Lamp(root, std::string("ReverseLight") + tag, at(b.reverseLamp), look.reverseLamp,
             kReverseLamp, [car] { return car && car->reverseLightsOn(); });
        Lamp(root, std::string("IndicatorBack") + tag, at(b.rearIndicator), look.rearIndicator,
             kIndicatorLamp, blinks(left));
    }
}

// A part of the body drawn with `mesh` and hit as the hull of `hull` (tag "Player").
void BodyPart(GameObject& obj, const engine::MeshRef& mesh, const engine::MaterialRef& material,
              const std::shared_ptr<const engine::MeshHull>& hull) {
    obj.SetTag(kPlayerTag);
    obj.SetLayer(kVehicleLayer);
    obj.AddComponent<engine::MeshCollider>(hull);
    Draw(obj, mesh, material);
}

// A seated or standing driver, rigged for the animator (driver_figure.h).
void Figure(GameObject& obj, bool seated) {
    BuildDriverFigure(obj, seated);
}

}  // namespace

namespace {
// Puts the player's saved look for vehicle `index` on a just-made material of it (nothing
// when the engine has no progress store).
void DressFromSave(engine::Engine& engine, int index, engine::Material* paint,
                   engine::Material* rims) {
    engine::Prefs* prefs = engine.Find<engine::Prefs>();
    if (!prefs)
        return;
    const game::ProgressStore store(*prefs);
    game::WearSavedLook(game::SavedLookOf(CustomizationCatalogue(engine, index + 1), store, index),
                        paint, rims);
}
}  // namespace

engine::MaterialRef VehiclePaintMaterial(engine::Engine& engine, const VehicleData& vehicle,
                                         int index, VehicleUse use) {
    const std::string name =
        (use == VehicleUse::Garage ? "CarMat" : "GamePlayCarMat") + std::to_string(index);
    const bool made = look::Exists(engine, name);
    engine::MaterialRef paint = look::Shared(engine, name, vehicle.color);
    paint->SetReflectivity(0.3f);  // a clear coat over the paint
    if (!made)
        DressFromSave(engine, index, paint.get(), nullptr);
    return paint;
}

engine::MaterialRef VehicleRimMaterial(engine::Engine& engine, int index) {
    // The wheels wear the first rim style until the shop fits another: the rim pictures
    // carry tyre and rim both, untinted.
    const std::string name = "tyreMat" + std::to_string(index);
    const bool made = look::Exists(engine, name);
    engine::MaterialRef rims = look::Shared(engine, name, engine::Color::White());
    if (!made) {
        if (!look::Rims().empty())
            rims->SetMainTexture(look::Rims().front().texture);
        DressFromSave(engine, index, nullptr, rims.get());
    }
    return rims;
}

namespace {

// The shared materials a car draws with.
struct CarMaterials {
    engine::MaterialRef paint, glass, rims;
};

// The rigid body, the materials, and the lower body and greenhouse it is hit by.
CarMaterials BuildBody(GameObject& root, const VehicleData& d, int index, VehicleUse use,
                       const CarLook& look) {
    const float w = d.bodySize.x, l = d.bodySize.z;
    const look::CarBody& shape = look.body;
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(d.mass);
    const float lowerHeight = shape.beltHeight - d.rideHeight;
    body.SetCenterOfMass({0, d.rideHeight + lowerHeight * 0.5f, 0});
    body.SetLinearDamping(0.05f);
    body.SetAngularDamping(0.3f);

    // Paint: the garage car and the driving car each draw with their own shared material,
    // so what is fitted in the garage reaches the level.
    const auto paint = VehiclePaintMaterial(root.engine(), d, index, use);
    const auto glass = look::Shared(root.engine(), "Glass", {0.10f, 0.13f, 0.17f, 1});
    const auto rims = VehicleRimMaterial(root.engine(), index);
    glass->SetReflectivity(0.85f);  // a mirror-like sheen

    // The lower body and the greenhouse, each hit as the hull of what it draws.
    GameObject& lower = Child(root, "Body", Vec3(0.0f));
    BodyPart(lower, look.paint, paint, look.lowerHull);
    GameObject& cabin = Child(root, "Cabin", Vec3(0.0f));
    BodyPart(cabin, look.glass, glass, look.cabinHull);

    // The shade of the body close to the ground, following the car.
    auto& contact = root.AddComponent<engine::ContactShadow>();
    contact.centre = {0, 0.03f, 0};
    contact.size = {w + 0.35f, l + 0.45f};
    return {paint, glass, rims};
}

// The controller's engine, brakes and steering, and its four wheels.
engine::VehicleController& BuildWheels(GameObject& root, const VehicleData& d, const CarLook& look,
                                       const engine::MaterialRef& rims) {
    auto& controller = root.AddComponent<engine::VehicleController>();
    controller.maxEngineForce = d.engineForce;
    controller.maxBrakeForce = d.brakeForce;
    controller.maxSteerAngle = d.maxSteerAngle;
    controller.topSpeed = d.topSpeed * kTopSpeedScale;
    controller.topSpeedReverse = 15.0f;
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
            ws.width = look::kTyreWidth;
            ws.front = front;
            ws.steered = front;
            ws.driven = d.drive == DriveLayout::All || (front == (d.drive == DriveLayout::Front));
            ws.handbrake = !front;
            static const char* kNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
            GameObject& visual = Child(root, kNames[wheelIndex++], ws.position);
            // Tyre and rim in one mesh, the rim's face on both sides; its design follows
            // the fitted rim.
            Draw(visual, look.wheels.front(), rims);
            auto& fit = visual.AddComponent<RimFit>();
            fit.material = rims;
            fit.meshes = look.wheels;
            ws.visual = &visual;
            controller.wheels.push_back(ws);
        }
    }
    return controller;
}

// The doors and the component that opens them.
game::DriveAndDoor& BuildDoors(GameObject& root, const CarLook& look,
                               const engine::MaterialRef& paint) {
    const look::CarBody& shape = look.body;
    // Doors pivot at their front edge. The right door's hinge frame is turned upside down,
    // so the same (0, 60, 0) opens both doors outwards. Each door is the body's own side
    // between its hinge and its back edge.
    auto& doors = root.AddComponent<game::DriveAndDoor>();
    for (int side = 0; side < 2; ++side) {
        const Vec3 hinge = side == 0
                               ? shape.hingeLeft
                               : Vec3(-shape.hingeLeft.x, shape.hingeLeft.y, shape.hingeLeft.z);
        GameObject& frame = Child(root, side == 0 ? "DoorFrameL" : "DoorFrameR", hinge,
                                  side == 0 ? Vec3(0.0f) : Vec3(0, 0, 180));
        GameObject& door = Child(frame, side == 0 ? "DoorL" : "DoorR", Vec3(0.0f));
        GameObject& panel = Child(door, "DoorPanel", Vec3(0.0f));
        Draw(panel, side == 0 ? look.doorLeft : look.doorRight, paint);
        doors.Door.push_back(&door);
    }
    return doors;
}

// The seated driver and the one that gets out.
void BuildDrivers(GameObject& root, const VehicleData& d, const CarLook& look,
                  game::DriveAndDoor& doors) {
    const float w = d.bodySize.x;
    const float trackX = d.track * 0.5f;
    const look::CarBody& shape = look.body;
    // The seat: a hand's width above the floor, lower in a low car so that the driver's
    // head stays under the roof.
    const float h = d.bodySize.y;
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
    // The open door stands out from its hinge at 60°: each step out keeps the figure
    // (shoulders and all) behind it, `d` metres out from the side.
    auto behindDoor = [&](float d, float wanted) {
        constexpr float kCotOpen = 0.577f, kClear = 0.30f;
        return std::min(wanted, shape.hingeLeft.z - d * kCotOpen - kClear);
    };
    clip->keys = {{0.0f, Vec3(0.0f), Vec3(0.0f)},
                  {1.2f, Vec3(0.0f), Vec3(0, -90, 0)},
                  {2.1f, Vec3(outside, 0.0f, behindDoor(0.3f, 0.1f)), Vec3(0, -90, 0)},
                  {2.8f, Vec3(outside - 0.3f, -exitY, behindDoor(0.6f, 0.2f)), Vec3(0, -90, 0)},
                  {3.6f, Vec3(outside - 0.9f, -exitY, behindDoor(1.2f, -0.6f)), Vec3(0, -150, 0)}};
    auto& animator = exitDriver.AddComponent<engine::Animator>();
    animator.clip = clip;
    animator.SetEnabled(false);
    auto& legs = exitDriver.AddComponent<game::SeatedLegs>();
    legs.seatedHeight = exitY;
    legs.standingHeight = 0.0f;
    exitDriver.SetActive(false);
    doors.ExitDriver = &exitDriver;
}

// The number plates at both ends.
void BuildNumberPlates(GameObject& root, int index, VehicleUse use, const CarLook& look) {
    const look::CarBody& shape = look.body;
    // Number plates at both ends, showing the plate text: the garage's shop writes it, the
    // driving car reads its stored one when it starts.
    auto& plates = root.AddComponent<game::NumberPlate>();
    if (use == VehicleUse::GamePlay)
        plates.storedFor = index;
    for (int end = 0; end < 2; ++end) {
        const look::BodySpot& spot = end == 0 ? shape.frontPlate : shape.backPlate;
        GameObject& plate = Child(root, end == 0 ? "FrontPlate" : "BackPlate", spot.centre,
                                  end == 0 ? Vec3(0, 180, 0) : Vec3(0.0f));
        Draw(plate, look.plate, look::Shared(root.engine(), "Plate", {0.95f, 0.95f, 0.9f, 1}));
        auto& text = plate.AddComponent<engine::Text3D>();
        text.color = engine::Color::Black();
        text.characterSize = 0.09f;
        (end == 0 ? plates.FrontPlate : plates.BackPlate) = &text;
    }
}

void BuildVehicle(GameObject& root, const VehicleData& d, int index, VehicleUse use,
                  const CarLook& look) {
    const float l = d.bodySize.z;
    root.transform().SetLocalPose({0, 0.05f, 0}, Vec3(0.0f));
    root.SetTag(kPlayerTag);
    root.SetLayer(kVehicleLayer);
    const CarMaterials materials = BuildBody(root, d, index, use, look);
    engine::VehicleController& controller = BuildWheels(root, d, look, materials.rims);
    game::DriveAndDoor& doors = BuildDoors(root, look, materials.paint);
    BuildDrivers(root, d, look, doors);
    GameObject& camera = Child(root, "WinCamera", {0, 2.6f, -l - 2.0f}, {16, 0, 0});
    camera.AddComponent<engine::Camera>().depth = 1.0f;  // over the driving camera once shown
    camera.SetActive(false);
    doors.Camera = &camera;

    Lamps(root, controller, look);
    BuildNumberPlates(root, index, use, look);
}

}  // namespace

namespace {

// One engine's vehicle looks, by what they are made from (name, style and measures), made
// on first use or ahead by PrepareVehicleLook.
struct VehicleLooks {
    std::map<std::string, std::shared_ptr<const CarLook>, std::less<>> byKey;
    std::set<std::string, std::less<>> hullsMade;  // keys whose hulls' shapes are made
};

std::string LookKey(const VehicleData& d) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f", d.name.c_str(),
                  int(d.body), d.bodySize.x, d.bodySize.y, d.bodySize.z, d.rideHeight, d.wheelbase,
                  d.track, d.wheelRadius);
    return text;
}

const CarLook& LookOf(engine::Engine& engine, const VehicleData& d) {
    auto& looks = engine.Service<VehicleLooks>().byKey;
    const std::string key = LookKey(d);
    auto it = looks.find(key);
    if (it == looks.end())
        it = looks.emplace(key, MakeCarLook(d)).first;
    return *it->second;
}

}  // namespace

bool PrepareVehicleLook(engine::Engine& engine, const VehicleData& vehicle) {
    auto& looks = engine.Service<VehicleLooks>();
    const std::string key = LookKey(vehicle);
    if (looks.byKey.find(key) == looks.byKey.end()) {
        LookOf(engine, vehicle);
        return true;
    }
    if (looks.hullsMade.count(key) != 0)
        return false;
    // The car's root is not scaled: the shapes are those its colliders are built at.
    const CarLook& look = LookOf(engine, vehicle);
    for (const auto& hull : {look.lowerHull, look.cabinHull})
        hull->Prepare(Vec3(1.0f));
    looks.hullsMade.insert(key);
    return true;
}

void BuildShowVehicle(GameObject& root, const VehicleData& d) {
    engine::Engine& e = root.engine();
    const CarLook& look = LookOf(e, d);
    const look::CarBody& shape = look.body;
    const auto paint = look::CarPaint(e, d.color);
    const auto glass = look::Shared(e, "Glass", {0.10f, 0.13f, 0.17f, 1});
    glass->SetReflectivity(0.85f);
    const std::size_t design = std::min<std::size_t>(1, look.wheels.size() - 1);
    const auto rims = look::Shared(e, "ShowRims", engine::Color::White());
    if (design < look::Rims().size())
        rims->SetMainTexture(look::Rims()[design].texture);
    Draw(Child(root, "Body", Vec3(0.0f)), look.paint, paint);
    Draw(Child(root, "Cabin", Vec3(0.0f)), look.glass, glass);
    for (int side = 0; side < 2; ++side) {
        const Vec3 hinge = side == 0
                               ? shape.hingeLeft
                               : Vec3(-shape.hingeLeft.x, shape.hingeLeft.y, shape.hingeLeft.z);
        GameObject& door = Child(root, side == 0 ? "DoorL" : "DoorR", hinge,
                                 side == 0 ? Vec3(0.0f) : Vec3(0, 0, 180));
        Draw(door, side == 0 ? look.doorLeft : look.doorRight, paint);
    }
    // Standing, the hubs are a wheel's radius above the ground.
    for (int i = 0; i < 4; ++i) {
        const bool left = i % 2 == 0, front = i < 2;
        GameObject& wheel = Child(
            root, "Wheel" + std::to_string(i),
            {(left ? -0.5f : 0.5f) * d.track, d.wheelRadius, (front ? 0.5f : -0.5f) * d.wheelbase});
        Draw(wheel, look.wheels[design], rims);
    }
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        auto at = [s](const look::BodySpot& spot) {
            return Vec3(s * spot.centre.x, spot.centre.y, spot.centre.z);
        };
        Draw(Child(root, "HeadLight", at(shape.headLamp)), look.headLamp,
             engine::LampSwitch::MaterialFor(e, kHeadLamp.lit), true);
        Draw(Child(root, "IndicatorFront", at(shape.frontIndicator)), look.frontIndicator,
             engine::LampSwitch::MaterialFor(e, kIndicatorLamp.off));
        Draw(Child(root, "BrakeLight", at(shape.tailLamp)), look.tailLamp,
             engine::LampSwitch::MaterialFor(e, kBrakeLamp.off));
        Draw(Child(root, "ReverseLight", at(shape.reverseLamp)), look.reverseLamp,
             engine::LampSwitch::MaterialFor(e, kReverseLamp.off));
        Draw(Child(root, "IndicatorBack", at(shape.rearIndicator)), look.rearIndicator,
             engine::LampSwitch::MaterialFor(e, kIndicatorLamp.off));
    }
    for (int end = 0; end < 2; ++end) {
        const look::BodySpot& spot = end == 0 ? shape.frontPlate : shape.backPlate;
        GameObject& plate = Child(root, end == 0 ? "FrontPlate" : "BackPlate", spot.centre,
                                  end == 0 ? Vec3(0, 180, 0) : Vec3(0.0f));
        Draw(plate, look.plate, look::Shared(e, "Plate", {0.95f, 0.95f, 0.9f, 1}));
        auto& text = plate.AddComponent<engine::Text3D>();
        text.color = engine::Color::Black();
        text.characterSize = 0.09f;
        text.text = "SPOT 0N";
    }
    auto& contact = root.AddComponent<engine::ContactShadow>();
    contact.centre = {0, 0.03f, 0};
    contact.size = {d.bodySize.x + 0.35f, d.bodySize.z + 0.45f};
}

std::vector<engine::TemplateRef> MakeVehicleTemplates(const std::vector<VehicleData>& vehicles,
                                                      VehicleUse use) {
    std::vector<engine::TemplateRef> out;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const VehicleData d = vehicles[i];
        const int index = int(i);
        out.push_back(engine::MakeTemplate(d.name, [d, index, use](GameObject& root) {
            BuildVehicle(root, d, index, use, LookOf(root.engine(), d));
        }));
    }
    return out;
}

}  // namespace content
