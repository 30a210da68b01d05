/*
 * Shows a view behind a reversing car with guide lines on the ground. OnStart builds the line
 * objects once and hides them; OnLateUpdate then switches the display with the reverse view,
 * measures a car it has not measured last, and places the lens and the lines. Measuring must come
 * before placing, because both placing steps and the path prediction read geometry_. The path is
 * worked out in the car's frame and laid on kept segments under Guides, which carries them to the
 * car.
 */
#include "game/camera/rear_camera.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/camera/driving_view.h"
#include "game/camera/vehicle_bounds.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

// A flat quad on the ground (facing +Y) from z0 to z1 (z0 > z1 or not), x0 to x1, its
// texture coordinates all on u.
engine::Mesh Strip(float x0, float x1, float z0, float z1, float u) {
    // Quad takes sizes, so the absolute differences let the ends come in either order. The shift
    // below centres the strip between them: z -2.1 to -2.6 gives a 0.5 m strip about z -2.35.
    engine::Mesh quad = engine::meshes::Quad(std::fabs(x1 - x0), std::fabs(z1 - z0));
    for (auto& p : quad.positions)
        p += Vec3((x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f);
    for (auto& uv : quad.uvs)
        uv = {u, 0.5f};
    return quad;
}

}  // namespace

void PredictReversePath(const ReverseGeometry& car, float steerDegrees, float length, int points,
                        Vec3* left, Vec3* right) {
    // The rear axle's middle backs along its heading; the heading turns by
    // ds·tan(steering)/wheelbase per metre, the other way than driving forwards.
    const float turnPerMetre =
        car.wheelbase > 1e-3f ? std::tan(glm::radians(steerDegrees)) / car.wheelbase : 0.0f;
    // Four steps per segment, with a point kept at every fourth: 12 segments over 3 m make 48
    // steps of 0.0625 m and 13 points, so left and right each need room for points + 1.
    const int steps = std::max(points, 1) * 4;
    const float ds = length / float(steps);
    float x = 0.0f, z = car.rearAxleZ, heading = 0.0f;
    // The default geometry gives -2.1 + 1.35 = -0.75; backing straight for 3 m then takes the
    // recorded tail from z -2.1 to z -5.1.
    const float behind = car.tailZ - car.rearAxleZ;  // the tail, from the axle (negative)
    for (int i = 0, k = 0; i <= steps; ++i) {
        if (i % 4 == 0) {
            const Vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
            const Vec3 side(std::cos(heading), 0.0f, -std::sin(heading));
            const Vec3 tail = Vec3(x, 0.0f, z) + forward * behind;
            left[k] = tail - side * car.halfTrack;
            right[k] = tail + side * car.halfTrack;
            ++k;
        }
        // Half a step's turn before and after the move: the arc, not its chord.
        heading -= 0.5f * ds * turnPerMetre;
        // Steering right makes the heading negative, so x grows while z falls and the path bends
        // to the car's right.
        x -= ds * std::sin(heading);
        z -= ds * std::cos(heading);
        heading -= 0.5f * ds * turnPerMetre;
    }
}

void RearCamera::OnStart() {
    if (!Guides)
        return;
    engine::Mesh quad = engine::meshes::Quad(1.0f, 1.0f);
    for (auto& uv : quad.uvs)
        uv = {pathU, 0.5f};
    pathMesh_ = std::make_shared<const engine::Mesh>(std::move(quad));
    engine::Scene& scene = Guides->scene();
    Guides->SetLayer(guideLayer);
    auto& fixed = scene.CreateObject("FixedGuides", &Guides->transform());
    fixed.SetLayer(guideLayer);
    // It has no mesh yet; Measure gives it one when a car's size is known.
    auto& r = fixed.AddComponent<engine::MeshRenderer>();
    r.material = GuideMaterial;
    r.emissive = true;
    r.castShadows = false;
    fixed_ = &fixed;
    // PlaceGuides finds a segment as side * kPathSegments + i, so this order matters: left at 0 to
    // 11, right at 12 to 23.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kPathSegments; ++i) {
            auto& seg =
                scene.CreateObject(std::string(side == 0 ? "PathL" : "PathR") + std::to_string(i),
                                   &Guides->transform());
            seg.SetLayer(guideLayer);
            auto& sr = seg.AddComponent<engine::MeshRenderer>();
            sr.mesh = pathMesh_;
            sr.material = GuideMaterial;
            sr.emissive = true;
            sr.castShadows = false;
            path_.emplace_back(&seg);
        }
    }
    // shown_ already starts false, so OnLateUpdate would see no change to make; this call is what
    // hides objects that the scene left active.
    Show(false);
}

void RearCamera::Show(bool on) {
    shown_ = on;
    for (engine::GameObject* obj : {Lens.get(), Picture.get(), Guides.get()})
        if (obj && obj->activeSelf() != on)
            obj->SetActive(on);
}

void RearCamera::Measure(engine::VehicleController& car) {
    measured_ = engine::Ref<engine::VehicleController>(&car);
    // Starts from the struct's defaults, which remain for whatever the colliders or the wheels do
    // not give.
    ReverseGeometry g;
    Vec3 lo, hi;
    if (VehicleBounds(car.gameObject(), lo, hi)) {
        g.halfWidth = (hi.x - lo.x) * 0.5f;
        g.tailZ = lo.z;
        g.height = hi.y;
    }
    float frontZ = 0.0f, rearZ = 0.0f, track = 0.0f;
    int fronts = 0, rears = 0;
    for (const engine::WheelSettings& w : car.wheels) {
        if (w.front) {
            frontZ += w.position.z;
            ++fronts;
        } else {
            rearZ += w.position.z;
            // Left and right wheels have opposite signs and would cancel out; as absolute values,
            // -0.8 and 0.8 average to a half track of 0.8.
            track += std::fabs(w.position.x);
            ++rears;
        }
    }
    // The wheelbase is the difference between the two axles' mean z, so both must have wheels,
    // which also keeps the divisors above zero. Front 1.35 and rear -1.35 give 2.7.
    if (fronts > 0 && rears > 0) {
        g.rearAxleZ = rearZ / float(rears);
        g.wheelbase = frontZ / float(fronts) - g.rearAxleZ;
        g.halfTrack = track / float(rears);
    }
    geometry_ = g;

    // The fixed lines: both sides in three colours, crossed at each mark.
    engine::Mesh lines;
    const float w = lineWidth, x = g.halfWidth, tail = g.tailZ;
    const float colours[3] = {redU, amberU, greenU};
    float from = 0.0f;
    // Each colour runs from the mark before to its own: 0 to 0.5 m, 0.5 to 1 m, 1 to 2 m. The side
    // lines have their outer edge on the body's width and their thickness inwards.
    for (std::size_t m = 0; m < kMarks.size(); ++m) {
        const float to = kMarks[m];
        const float u = colours[m];
        for (float s : {-1.0f, 1.0f})
            lines.Append(Strip(s * x, s * (x - w), tail - from, tail - to, u), engine::Mat4(1.0f));
        // The crossbar straddles its mark: with a line width of 0.06 the first covers 0.47 to 0.53
        // m behind the tail.
        lines.Append(Strip(-x, x, tail - to + w * 0.5f, tail - to - w * 0.5f, u),
                     engine::Mat4(1.0f));
        from = to;
    }
    if (fixed_)
        if (auto* r = fixed_->GetComponent<engine::MeshRenderer>())
            r->mesh = std::make_shared<const engine::Mesh>(std::move(lines));
}

void RearCamera::PlaceLens(const engine::VehicleController& car) {
    if (!Lens)
        return;
    const engine::Transform& t = car.transform();
    // The lens sits 2 cm behind the measured tail, outside the body's box. The default sizes put
    // it 1.4 * 0.6 = 0.84 m up at z -2.12.
    const Vec3 mount(0.0f, geometry_.height * mountHeight, geometry_.tailZ - 0.02f);
    Lens->transform().SetPosition(t.position() + t.rotation() * mount);
    // The order matters: the half turn comes first and the tilt is then about the lens's own x
    // axis. With the two swapped, the same positive pitch would aim the lens up.
    Lens->transform().SetRotation(t.rotation() * glm::angleAxis(kPi, Vec3(0, 1, 0)) *
                                  glm::angleAxis(glm::radians(mountPitch), Vec3(1, 0, 0)));
}

void RearCamera::PlaceGuides(const engine::VehicleController& car) {
    if (!Guides)
        return;
    const engine::Transform& t = car.transform();
    const Vec3 forward = t.forward();
    // Taking just the yaw keeps the lines level when the car pitches or rolls. The pose is set as
    // a local one from world values, so it relies on Guides having no parent that moves or turns
    // it.
    const float yaw = std::atan2(forward.x, forward.z);
    Guides->transform().SetLocalPose(t.position() + Vec3(0.0f, lineLift, 0.0f),
                                     Vec3(0.0f, glm::degrees(yaw), 0.0f));
    Vec3 left[kPathSegments + 1], right[kPathSegments + 1];
    PredictReversePath(geometry_, car.steerAngle(), pathLength, kPathSegments, left, right);
    for (int side = 0; side < 2; ++side) {
        const Vec3* line = side == 0 ? left : right;
        for (int i = 0; i < kPathSegments; ++i) {
            engine::GameObject* seg = path_[std::size_t(side * kPathSegments + i)].get();
            if (!seg)
                continue;
            const Vec3 a = line[i], b = line[i + 1], d = b - a;
            // Backing straight with the defaults, the gap is 3 / 12 = 0.25 m and the quad is
            // stretched to 0.28 m.
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            // A little longer than the gap, so the bends show no cracks.
            seg->transform().SetLocalPose((a + b) * 0.5f,
                                          Vec3(0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f),
                                          Vec3(lineWidth, 1.0f, length + lineWidth * 0.5f));
        }
    }
}

void RearCamera::OnLateUpdate() {
    engine::VehicleController* car = Views ? Views->vehicle() : nullptr;
    const bool on = car && Views->reverseView();
    if (on != shown_)
        Show(on);
    if (!on)
        return;
    // The size is kept while the same car is shown, so later changes to its wheels or colliders
    // are not picked up here.
    if (measured_.get() != car)
        Measure(*car);
    PlaceLens(*car);
    PlaceGuides(*car);
}

}  // namespace game
