#include "content/scenes/parked_car.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/look/car_body.h"
#include "content/look/catalogue.h"
#include "content/look/materials.h"
#include "content/look/mesh_kit.h"
#include "content/look/wheel_look.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

using engine::Vec3;

constexpr int kStyles = 6;
constexpr int kRimDesign = 1;  // the parked cars' wheels: the second rim design

// What a parked car of one style and size draws and is hit by, made once per engine.
struct ParkedLook {
    engine::MeshRef paint;  // the body shell, its trim and its shut doors
    engine::MeshRef glass;  // the windows and the lamps' lenses
    engine::MeshRef wheel;  // tyre and rim
    Vec3 hubs[4];           // the wheels' centres in the car's frame
    // Points of the hulls, drawn in by the hull margin: the lower body with the wheels,
    // and the greenhouse.
    std::shared_ptr<const engine::MeshHull> lowerHull, cabinHull;
};

struct ParkedLooks {
    std::map<std::string, std::shared_ptr<const ParkedLook>, std::less<>> made;
    std::map<long, engine::MeshRef> wheels;  // by radius in tenths of a millimetre
};

// The car of `style` in the vehicle data (its measures are the parked car's proportions).
const VehicleData* CarOfStyle(BodyStyle style) {
    for (const VehicleData& d : LoadAllVehicles())
        if (d.body == style)
            return &d;
    return nullptr;
}

engine::MeshRef Share(engine::Mesh mesh) {
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

const ParkedLook& LookOf(engine::Engine& engine, BodyStyle style, const Vec3& size) {
    char key[80];
    std::snprintf(key, sizeof key, "%d %.4f %.4f %.4f", int(style), size.x, size.y, size.z);
    auto& looks = engine.Service<ParkedLooks>();
    if (auto it = looks.made.find(key); it != looks.made.end())
        return *it->second;

    // The proportions of the style's own car, scaled to the size.
    look::CarMeasures m;
    m.size = size;
    if (const VehicleData* d = CarOfStyle(style)) {
        const Vec3 k = size / d->bodySize;
        m.rideHeight = d->rideHeight * k.y;
        m.wheelbase = d->wheelbase * k.z;
        m.track = d->track * k.x;
        m.wheelRadius = d->wheelRadius * k.y;
    }
    look::CarBody b = look::MakeCarBody(style, m);
    auto out = std::make_shared<ParkedLook>();

    // The doors shut in their hinge frames (the right one turned half a turn about z).
    engine::Mesh paint = std::move(b.paint);
    const Vec3 hingeRight(-b.hingeLeft.x, b.hingeLeft.y, b.hingeLeft.z);
    paint.Append(b.doorLeft, glm::translate(engine::Mat4(1.0f), b.hingeLeft));
    paint.Append(b.doorRight, glm::rotate(glm::translate(engine::Mat4(1.0f), hingeRight),
                                          glm::pi<float>(), Vec3(0, 0, 1)));
    out->paint = Share(std::move(paint));

    // The lamps, dark as a parked car's are: lenses of the glass.
    engine::Mesh glass = std::move(b.glass);
    for (const look::BodySpot* spot :
         {&b.headLamp, &b.frontIndicator, &b.tailLamp, &b.reverseLamp, &b.rearIndicator}) {
        if (spot->size.x <= 0.0f)
            continue;
        for (float side : {-1.0f, 1.0f})
            glass.Append(
                look::BevelBox(spot->size, Vec3(0.0f), std::min(0.02f, spot->size.y * 0.3f), 2),
                glm::translate(engine::Mat4(1.0f),
                               Vec3(side * spot->centre.x, spot->centre.y, spot->centre.z)));
    }
    out->glass = Share(std::move(glass));

    // One wheel mesh per radius, shared by every parked car with wheels of that size.
    const long radiusKey = long(m.wheelRadius * 10000.0f + 0.5f);
    engine::MeshRef& wheel = looks.wheels[radiusKey];
    if (!wheel)
        wheel = Share(look::WheelMesh(look::RimDesigns()[kRimDesign], m.wheelRadius));
    out->wheel = wheel;
    std::vector<Vec3> lower = b.lowerHull;
    for (int i = 0; i < 4; ++i) {
        const bool left = i % 2 == 0, front = i < 2;
        out->hubs[i] = {(left ? -0.5f : 0.5f) * m.track, m.wheelRadius,
                        (front ? 0.5f : -0.5f) * m.wheelbase};
        for (const Vec3& p : look::HullPoints({wheel.get()}, 0.01f))
            lower.push_back(p + out->hubs[i]);
    }
    // Only the hulls' corners are kept: every build of the car makes its colliders again.
    // Bullet's shapes of them are worked out here too (the car is not scaled: its meshes
    // are made at its size), shared by every build.
    out->lowerHull = std::make_shared<const engine::MeshHull>(engine::MeshCollider::HullCorners(
        look::InsetBy(std::move(lower), engine::MeshCollider::kMargin)));
    out->cabinHull = std::make_shared<const engine::MeshHull>(engine::MeshCollider::HullCorners(
        look::InsetBy(std::move(b.cabinHull), engine::MeshCollider::kMargin)));
    for (const auto& hull : {out->lowerHull, out->cabinHull})
        hull->Prepare(Vec3(1.0f));
    return *looks.made.emplace(key, std::move(out)).first->second;
}

void Draw(engine::GameObject& obj, engine::MeshRef mesh, engine::MaterialRef material) {
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
}

}  // namespace

BodyStyle ParkedCarStyle(int level, int nth) {
    // Two styles half the range apart, in turn; the pair moves on by one a level.
    const int first = ((level % kStyles) + kStyles) % kStyles;
    return BodyStyle((first + (nth % 2) * (kStyles / 2)) % kStyles);
}

void BuildParkedCar(engine::GameObject& obj, BodyStyle style, const Vec3& size,
                    const engine::Color& color) {
    engine::Engine& engine = obj.engine();
    const ParkedLook& look = LookOf(engine, style, size);
    obj.AddComponent<engine::MeshCollider>(look.lowerHull);
    obj.AddComponent<engine::MeshCollider>(look.cabinHull);
    // The paint as a tint of one white clear coat, so every parked car of a style is one
    // batch whatever its colour (a see-through paint keeps a material of its own).
    const bool tinted = color.a >= 1.0f;
    Draw(obj, look.paint, look::CarPaint(engine, tinted ? engine::Color::White() : color));
    if (tinted)
        obj.GetComponent<engine::MeshRenderer>()->tint = color;

    engine::Scene& scene = obj.scene();
    engine::GameObject& glass = scene.CreateObject("Glass", &obj.transform());
    const engine::MaterialRef glassMaterial =
        look::Shared(engine, "Glass", {0.10f, 0.13f, 0.17f, 1});
    glassMaterial->SetReflectivity(0.85f);
    Draw(glass, look.glass, glassMaterial);

    const engine::MaterialRef rims = look::Shared(engine, "ParkedRims", engine::Color::White());
    if (!rims->mainTexture() && std::size_t(kRimDesign) < look::Rims().size())
        rims->SetMainTexture(look::Rims()[kRimDesign].texture);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& wheel =
            scene.CreateObject("Wheel" + std::to_string(i), &obj.transform());
        wheel.transform().SetLocalPosition(look.hubs[i]);
        Draw(wheel, look.wheel, rims);
    }
}

void PrebuildParkedCars(engine::Engine& engine, const LevelData& level, int index) {
    int nth = 0;
    for (const ObstacleData& o : level.obstacles)
        if (o.kind && o.kind->carBody)
            LookOf(engine, ParkedCarStyle(index, nth++), o.size);
}

}  // namespace content
