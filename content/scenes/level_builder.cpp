#include "content/scenes/level_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/look/level_setting.h"
#include "content/look/materials.h"
#include "content/look/obstacle_meshes.h"
#include "content/look/surfaces.h"
#include "content/scenes/level_scenery.h"
#include "content/scenes/parked_car.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_queue.h"

#include "game/level/finish_point.h"
#include "game/level/hit_detection.h"
#include "game/level/level_info.h"
#include "game/level/level_particles.h"
#include "game/level/moving_obstacle.h"
#include "game/level/parking_bay.h"
#include "game/level/ramp.h"
#include "game/level/stage_hit.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFenceHeight = 1.0f;     // metres
constexpr float kFenceThickness = 0.3f;  // metres
constexpr float kGroundMargin = 12.0f;   // metres of ground beyond the fence
constexpr float kLineWidth = 0.12f;      // painted bay lines, metres
constexpr float kTargetMargin = 0.35f;   // the bay target's halo beyond the lines, metres
const engine::Color kLinePaint{1.0f, 0.82f, 0.15f, 1.0f};

// What the levels built in one engine share: their meshes by shape and the bay targets'
// pictures by size.
struct LevelPieces {
    std::map<std::string, engine::MeshRef, std::less<>> shapes;
    std::map<std::string, engine::TextureRef, std::less<>> targets;
};

// One mesh per distinct shape, shared by every object (and every build of a level) that
// has that shape, so obstacles of one kind and size are drawn as one batch.
engine::MeshRef SharedMesh(engine::Engine& engine, const std::string& key,
                           const std::function<engine::Mesh()>& make) {
    auto& shapes = engine.Service<LevelPieces>().shapes;
    auto it = shapes.find(key);
    if (it == shapes.end())
        it = shapes.emplace(key, std::make_shared<const engine::Mesh>(make())).first;
    return it->second;
}

std::string ShapeKey(const char* kind, const Vec3& size) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.4f %.4f %.4f", kind, size.x, size.y, size.z);
    return text;
}

void Draw(GameObject& obj, engine::MeshRef mesh, engine::MaterialRef material) {
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
}

GameObject& Place(GameObject& parent, std::string name, const Vec3& position, float yaw) {
    GameObject& obj = parent.scene().CreateObject(std::move(name), &parent.transform());
    obj.transform().SetLocalPose(position, {0, yaw, 0});
    return obj;
}

// A box standing on its position (y is the base).
void StandingBox(GameObject& obj, const Vec3& size, const engine::MaterialRef& material) {
    auto& col = obj.AddComponent<engine::BoxCollider>();
    col.SetSize(size);
    col.SetCenter({0, size.y * 0.5f, 0});
    Draw(obj,
         SharedMesh(obj.engine(), ShapeKey("StandingBox", size),
                    [&] { return look::StandingBoxMesh(size); }),
         material);
}

// The size of the one box standing on the origin that `mesh` draws for `boxes`, or none
// (the mesh is more than its boxes, or they are not one standing box).
std::optional<Vec3> StandingUnitBox(const ObstacleMesh& mesh,
                                    const std::vector<ObstacleBox>& boxes) {
    if (!mesh.justBoxes || boxes.size() != 1)
        return std::nullopt;
    const ObstacleBox& b = boxes.front();
    constexpr float kExact = 1e-5f;
    if (std::abs(b.centre.x) > kExact || std::abs(b.centre.z) > kExact ||
        std::abs(b.centre.y - b.size.y * 0.5f) > kExact)
        return std::nullopt;
    return b.size;
}

// Draws `obj` with the kind's mesh for `size`: one shared unit box scaled to a lone
// standing box, else the mesh of that shape and size; opaque colours as a tint of one
// white material per paint, so that obstacles of one shape share a batch whatever their
// colours.
engine::MeshRef DrawObstacle(GameObject& obj, const ObstacleMesh& kind, const Vec3& size,
                             const std::vector<ObstacleBox>& boxes, const engine::Color& color,
                             ObstaclePaint paint) {
    const std::optional<Vec3> unit = StandingUnitBox(kind, boxes);
    const Vec3 meshSize = unit ? Vec3(1.0f) : size;
    const char* key = unit ? "StandingBox" : kind.key;
    engine::MeshRef mesh = SharedMesh(obj.engine(), ShapeKey(key, meshSize), [&] {
        return unit ? look::StandingBoxMesh(meshSize) : kind.build(meshSize);
    });
    const bool tinted = color.a >= 1.0f;
    const engine::Color base = tinted ? engine::Color::White() : color;
    Draw(obj, mesh,
         paint == ObstaclePaint::Car ? look::CarPaint(obj.engine(), base)
                                     : look::Paint(obj.engine(), base));
    auto& r = *obj.GetComponent<engine::MeshRenderer>();
    if (tinted)
        r.tint = color;
    if (unit)
        r.meshScale = *unit;
    return mesh;
}

// The part of a kind that moves: a kinematic body, hit like any obstacle, posed by its
// MovingObstacle on the physics steps through the level's cycle.
void MovingPart(GameObject& obstacle, const ObstacleData& o, const ObstacleMotion& m) {
    GameObject& part = Place(obstacle, m.partName, m.origin(o.size), 0);
    part.SetTag("obstacle");
    part.SetLayer(kObstacleLayer);
    auto& motion = part.AddComponent<game::MovingObstacle>();
    motion.closedSeconds = o.cycle.closed;
    motion.moveSeconds = o.cycle.move;
    motion.openSeconds = o.cycle.open;
    motion.offsetSeconds = o.cycle.offset;
    if (m.how == ObstacleMotion::How::Swing) {
        motion.motion = game::MovingObstacle::Motion::Swing;
        motion.openDegrees = m.openDegrees;
    } else {
        motion.motion = game::MovingObstacle::Motion::Slide;
        motion.openOffset = {-(o.size.x + 0.1f), 0, 0};
    }
    part.AddComponent<engine::Rigidbody>().SetKinematic(true);
    const std::vector<ObstacleBox> boxes = m.boxes(o.size);
    for (const ObstacleBox& box : boxes) {
        auto& col = part.AddComponent<engine::BoxCollider>();
        col.SetSize(box.size);
        col.SetCenter(box.centre);
    }
    DrawObstacle(part, m.mesh, o.size, boxes, o.color, ObstaclePaint::Plain);
    part.AddComponent<game::HitDetection>();
}

// A box standing on its position, drawn with a surface whose grain keeps its size in
// metres (the ground, the fence); hit as the very box drawn.
void SurfaceBox(GameObject& obj, const Vec3& size, look::Surface surface) {
    auto& col = obj.AddComponent<engine::BoxCollider>();
    col.SetSize(size);
    col.SetCenter({0, size.y * 0.5f, 0});
    char key[32];
    std::snprintf(key, sizeof key, "Surface%d", int(surface));
    Draw(obj,
         SharedMesh(obj.engine(), ShapeKey(key, size),
                    [&] { return look::TiledBox(size, look::SurfaceTile(surface)); }),
         look::SurfaceMaterial(obj.engine(), surface));
}

// An obstacle as its kind's row says: hit by the kind's boxes or by the hull of its mesh.
// `car`: the obstacle's place among the level's parked cars (their body styles take turns).
void Obstacle(GameObject& root, const ObstacleData& o, int index, int level, int car) {
    const ObstacleKind& kind = *o.kind;
    GameObject& obj =
        Place(root, std::string(kind.objectName) + std::to_string(index), o.position, o.yaw);
    obj.SetTag("obstacle");
    obj.SetLayer(kObstacleLayer);
    if (kind.carBody) {
        BuildParkedCar(obj, ParkedCarStyle(level, car), o.size, o.color);
        if (kind.contactShadow) {
            auto& contact = obj.AddComponent<engine::ContactShadow>();
            contact.centre = {0, 0.02f, 0};
            contact.size = {o.size.x + 0.35f, o.size.z + 0.45f};
        }
        obj.AddComponent<game::HitDetection>();
        return;
    }
    // Lone standing boxes of every size (walls, barriers, pillars, posts) draw one unit box
    // scaled to them, and opaque obstacles take their colour as a tint of one white
    // material per paint, so they are one batch, and cars of one size another.
    const std::vector<ObstacleBox> boxes =
        kind.boxes ? kind.boxes(o.size) : std::vector<ObstacleBox>{};
    const engine::MeshRef mesh = DrawObstacle(obj, kind.mesh, o.size, boxes, o.color, kind.paint);
    if (kind.boxes) {
        for (const ObstacleBox& box : boxes) {
            auto& col = obj.AddComponent<engine::BoxCollider>();
            col.SetSize(box.size);
            col.SetCenter(box.centre);
        }
    } else {
        obj.AddComponent<engine::MeshCollider>().SetVertices(mesh->positions);
    }
    if (kind.contactShadow) {
        auto& contact = obj.AddComponent<engine::ContactShadow>();
        contact.centre = {0, 0.02f, 0};
        contact.size = {o.size.x + 0.35f, o.size.z + 0.45f};
    }
    obj.AddComponent<game::HitDetection>();
    if (kind.motion)
        MovingPart(obj, o, *kind.motion);
}

void Fence(GameObject& root, const LevelData& level) {
    const engine::Vec2 lo = level.lotMin, hi = level.lotMax;
    const float w = hi.x - lo.x, l = hi.y - lo.y;
    const float t = kFenceThickness;
    struct Side {
        Vec3 position;
        Vec3 size;
    } sides[] = {
        {{(lo.x + hi.x) * 0.5f, 0, hi.y + t * 0.5f}, {w + 2 * t, kFenceHeight, t}},
        {{(lo.x + hi.x) * 0.5f, 0, lo.y - t * 0.5f}, {w + 2 * t, kFenceHeight, t}},
        {{lo.x - t * 0.5f, 0, (lo.y + hi.y) * 0.5f}, {t, kFenceHeight, l}},
        {{hi.x + t * 0.5f, 0, (lo.y + hi.y) * 0.5f}, {t, kFenceHeight, l}},
    };
    int i = 0;
    for (const Side& s : sides) {
        GameObject& wall = Place(root, "Fence" + std::to_string(i++), s.position, 0);
        wall.SetTag("obstacle");
        wall.SetLayer(kObstacleLayer);
        SurfaceBox(wall, s.size, look::LookOf(level.setting).fence);
        wall.AddComponent<game::HitDetection>();
    }
}

void Ground(GameObject& root, const LevelData& level) {
    const engine::Vec2 lo = level.lotMin - engine::Vec2(kGroundMargin);
    const engine::Vec2 hi = level.lotMax + engine::Vec2(kGroundMargin);
    GameObject& ground =
        Place(root, "Ground", {(lo.x + hi.x) * 0.5f, -1.0f, (lo.y + hi.y) * 0.5f}, 0);
    ground.SetLayer(kGroundLayer);
    SurfaceBox(ground, {hi.x - lo.x, 1.0f, hi.y - lo.y}, look::LookOf(level.setting).lot);
    ground.GetComponent<engine::MeshRenderer>()->castShadows = false;
}

// The glowing target over the bay, white with alpha (the material's colour tints it): a
// light fill, a bright rim along the painted lines with a soft halo outside them, and a
// brighter band across the bay where the finish trigger lies, so the player sees how far
// to drive in. `margin` is the halo's width beyond the bay, metres; the trigger's band
// runs from `stopFrom` to `stopTo` along the bay (metres from the bay's near end).
engine::TextureRef BayTargetTexture(engine::Engine& engine, float width, float length, float margin,
                                    float stopFrom, float stopTo) {
    auto& made = engine.Service<LevelPieces>().targets;
    char key[96];
    std::snprintf(key, sizeof key, "%.3f %.3f %.3f %.3f %.3f", width, length, margin, stopFrom,
                  stopTo);
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    constexpr int kW = 64, kH = 128;
    auto t = std::make_shared<engine::Texture>("BayTarget", kW, kH);
    const float fullW = width + 2 * margin, fullL = length + 2 * margin;
    for (int py = 0; py < kH; ++py) {
        for (int px = 0; px < kW; ++px) {
            // Metres from the bay's centre; the texture's top row is the bay's far end.
            const float x = ((float(px) + 0.5f) / kW - 0.5f) * fullW;
            const float z = (0.5f - (float(py) + 0.5f) / kH) * fullL;
            // Distance outside the bay's rectangle (negative inside).
            const float dx = std::abs(x) - width * 0.5f, dz = std::abs(z) - length * 0.5f;
            const float outside = std::max(dx, dz);
            float a;
            if (outside > 0.0f) {
                a = 0.55f * std::pow(std::max(0.0f, 1.0f - outside / margin), 2.0f);
            } else {
                const float in = -outside;  // metres inside the rim
                a = in < 0.10f ? 0.95f : 0.28f + 0.40f * std::exp(-(in - 0.10f) / 0.35f);
                const float along = z + length * 0.5f;  // from the near end
                if (along >= stopFrom && along <= stopTo)
                    a = std::max(a, 0.80f);
            }
            t->SetPixel(px, py, {1.0f, 1.0f, 1.0f, std::clamp(a, 0.0f, 1.0f)});
        }
    }
    made.emplace(key, t);
    return t;
}

void Finish(GameObject& root, const LevelData& level) {
    GameObject& finish = Place(root, "FinishPoint", level.finishPosition, level.finishYaw);
    finish.SetLayer(kTriggerLayer);
    auto& trigger = finish.AddComponent<engine::BoxCollider>();
    trigger.SetSize(level.finishSize);
    trigger.SetTrigger(true);
    finish.AddComponent<game::FinishPoint>();

    // The painted bay: two side lines and the back line, on the ground round the trigger
    // (the trigger stands on the ground, which may be a raised deck).
    const float w = level.finishBay.x, l = level.finishBay.y;
    const float groundY = -level.finishSize.y * 0.5f;
    const Vec3 bay(level.finishBayOffset.x, 0, level.finishBayOffset.y);
    const auto paint = look::Shared(root.engine(), "BayPaint", kLinePaint);
    struct Line {
        const char* name;
        Vec3 at;
        float width, length;
    } lines[] = {{"BayLeft", {-w * 0.5f, groundY + 0.01f, 0}, kLineWidth, l},
                 {"BayRight", {w * 0.5f, groundY + 0.01f, 0}, kLineWidth, l},
                 {"BayEnd", {0, groundY + 0.01f, l * 0.5f}, w + kLineWidth, kLineWidth}};
    // One unit quad sized by each line's renderer: the three lines are one batch.
    const engine::MeshRef unitQuad = SharedMesh(root.engine(), ShapeKey("Quad", {1, 0, 1}),
                                                [] { return engine::meshes::Quad(1.0f, 1.0f); });
    for (const Line& line : lines) {
        GameObject& mark = Place(finish, line.name, bay + line.at, 0);
        Draw(mark, unitQuad, paint);
        auto& r = *mark.GetComponent<engine::MeshRenderer>();
        r.castShadows = false;
        r.meshScale = {line.width, 1.0f, line.length};
    }

    // The glowing target over the bay, with its own material: the bay guide tints it.
    const float stopFrom = -level.finishSize.z * 0.5f - bay.z + l * 0.5f;
    const float stopTo = stopFrom + level.finishSize.z;
    GameObject& target = Place(finish, "BayTarget", bay + Vec3(0, groundY + 0.02f, 0), 0);
    const Vec3 targetSize(w + 2 * kTargetMargin, 0, l + 2 * kTargetMargin);
    Draw(target,
         SharedMesh(target.engine(), ShapeKey("Quad", targetSize),
                    [&] { return engine::meshes::Quad(targetSize.x, targetSize.z); }),
         engine::MakeMaterial(
             "BayTarget", {1.0f, 0.80f, 0.12f, 0.55f},
             BayTargetTexture(target.engine(), w, l, kTargetMargin, stopFrom, stopTo)));
    auto& glow = *target.GetComponent<engine::MeshRenderer>();
    glow.castShadows = false;
    glow.emissive = true;

    auto& parking = finish.AddComponent<game::ParkingBay>();
    parking.size = level.finishBay;
    parking.centre = level.finishBayOffset;
    parking.triggerSize = {level.finishSize.x, level.finishSize.z};
    parking.groundY = groundY;
    parking.Target = &glow;
    if (auto* info = root.GetComponent<game::LevelInfo>())
        info->Bay = &parking;
}

void Stage(GameObject& root, const StageData& s, int index) {
    GameObject& zone = Place(root, "Stage" + std::to_string(index), s.position, 0);
    zone.SetLayer(kTriggerLayer);
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.SetSize({s.size.x, 1.5f, s.size.z});
    trigger.SetCenter({0, 0.75f, 0});
    trigger.SetTrigger(true);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = s.kind == StageKind::Turntable ? "Turn" : "Rise";
    clip->keys.push_back({0.0f, Vec3(0.0f), Vec3(0.0f)});
    if (s.kind == StageKind::Turntable) {
        clip->keys.push_back({s.seconds, Vec3(0.0f), Vec3(0, s.turnDegrees, 0)});
    } else {
        clip->keys.push_back({s.seconds, Vec3(0, s.rise, 0), Vec3(0.0f)});
    }
    auto& animator = zone.AddComponent<engine::Animator>();
    animator.clip = clip;
    animator.SetEnabled(false);  // the vehicle's first entry starts it
    zone.AddComponent<game::StageHit>();

    // The platform the vehicle stands on moves with the zone.
    GameObject& platform = Place(zone, "Platform", {0, -s.size.y, 0}, 0);
    platform.SetLayer(kGroundLayer);
    auto& body = platform.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    StandingBox(platform, s.size,
                look::Shared(root.engine(), s.kind == StageKind::Turntable ? "Turntable" : "Lift",
                             {0.30f, 0.34f, 0.40f, 1.0f}));
}

void Deck(GameObject& root, const DeckData& d, int index) {
    GameObject& deck = Place(root, "Deck" + std::to_string(index),
                             {d.position.x, d.position.y - d.size.y, d.position.z}, 0);
    deck.SetLayer(kGroundLayer);
    StandingBox(deck, d.size, look::Shared(root.engine(), "Deck", {0.36f, 0.37f, 0.40f, 1.0f}));
}

// A slope from the ground up to a deck's edge: a box tilted so that its top runs from the
// foot (on the ground) to `rise` metres up over `length` metres of plan.
void RampOnto(GameObject& root, const RampData& r, int index) {
    GameObject& ramp = Place(root, "Ramp" + std::to_string(index), r.position, r.yaw);
    auto& info = ramp.AddComponent<game::Ramp>();
    info.width = r.size.x;
    info.length = r.size.y;
    info.rise = r.rise;
    const float slope = std::sqrt(r.size.y * r.size.y + r.rise * r.rise);
    const float angle = std::atan2(r.rise, r.size.y);
    constexpr float kThickness = 0.4f;
    // The top face's middle, less half the thickness along the face's normal.
    const Vec3 normal(0.0f, std::cos(angle), -std::sin(angle));
    const Vec3 centre = Vec3(0.0f, r.rise * 0.5f, r.size.y * 0.5f) - normal * (kThickness * 0.5f);
    GameObject& surface = Place(ramp, "RampSlope" + std::to_string(index), centre, 0);
    surface.transform().SetLocalEulerAngles({-glm::degrees(angle), 0.0f, 0.0f});
    surface.SetLayer(kGroundLayer);
    const Vec3 size(r.size.x, kThickness, slope);
    auto& col = surface.AddComponent<engine::BoxCollider>();
    col.SetSize(size);
    Draw(surface,
         SharedMesh(root.engine(), ShapeKey("Ramp", size),
                    [&] { return engine::meshes::Box(size); }),
         look::Shared(root.engine(), "Deck", {0.36f, 0.37f, 0.40f, 1.0f}));
}

// Whether `obj` is an obstacle, or a part of one, that stands still for the level's whole
// life: neither it nor a parent below `root` is a body, moves on a cycle or is animated.
bool StandingObstacle(const GameObject& obj, const GameObject& root) {
    bool obstacle = false;
    for (const engine::Transform* t = &obj.transform(); t && &t->gameObject() != &root;
         t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.GetComponent<engine::Rigidbody>() || o.GetComponent<game::MovingObstacle>() ||
            o.GetComponent<engine::Animator>())
            return false;
        obstacle = obstacle || o.CompareTag("obstacle");
    }
    return obstacle;
}

// Every opaque shadow caster of the level's standing obstacles (the fence, walls, cones,
// parked cars, posts) in one shadow-only mesh: the shadow pass draws them in one call
// instead of one per shape. Their own renderers cast no shadow of their own; what moves
// (gates, booms, lifts) still does, and so does the scenery, one mesh already. A faded
// obstacle keeps its shadow.
void MergeStandingShadows(GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers, merging;
    root.GetComponentsInChildren(renderers);
    std::size_t points = 0, indices = 0;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->castShadows || r->emissive || r->shadowOnly || !r->mesh ||
            engine::RenderQueue::Opacity(r->material.get()) < 0.999f ||
            !StandingObstacle(r->gameObject(), root))
            continue;
        merging.push_back(r);
        points += r->mesh->positions.size();
        indices += r->mesh->indices.size();
    }
    if (merging.empty())
        return;
    const engine::Mat4 toRoot = glm::inverse(root.transform().LocalToWorld());
    engine::Mesh merged;
    merged.name = "StandingShadows";
    merged.positions.reserve(points);
    merged.indices.reserve(indices);
    for (engine::MeshRenderer* r : merging) {
        const engine::Mat4 model =
            toRoot * r->transform().LocalToWorld() * glm::scale(engine::Mat4(1.0f), r->meshScale);
        const auto first = uint32_t(merged.positions.size());
        for (const Vec3& p : r->mesh->positions)
            merged.positions.push_back(Vec3(model * engine::Vec4(p, 1.0f)));
        for (uint32_t i : r->mesh->indices)
            merged.indices.push_back(first + i);
        r->castShadows = false;
    }
    GameObject& shadows = Place(root, "StandingShadows", Vec3(0.0f), 0);
    auto& r = shadows.AddComponent<engine::MeshRenderer>();
    r.mesh = std::make_shared<const engine::Mesh>(std::move(merged));
    r.shadowOnly = true;
}

}  // namespace

engine::TemplateRef MakeLevelTemplate(const LevelData& level, int index) {
    return engine::MakeTemplate(
        "Level" + std::to_string(index + 1), [level, index](GameObject& root) {
            auto& info = root.AddComponent<game::LevelInfo>();
            info.index = index;
            info.title = level.title;
            info.hint = level.hint;
            info.par = level.par;
            info.dataCheck = level.check;
            Ground(root, level);
            Fence(root, level);
            int i = 0, cars = 0;
            for (const ObstacleData& o : level.obstacles)
                Obstacle(root, o, i++, index, o.kind->carBody ? cars++ : cars);
            i = 0;
            for (const StageData& s : level.stages)
                Stage(root, s, i++);
            i = 0;
            for (const DeckData& d : level.decks)
                Deck(root, d, i++);
            i = 0;
            for (const RampData& r : level.ramps)
                RampOnto(root, r, i++);
            Finish(root, level);
            BuildLevelScenery(root, level, index);
            MergeStandingShadows(root);

            GameObject& particles =
                Place(root, "Particles", level.finishPosition + Vec3(0, 2.0f, 0), 0);
            // Confetti over the bay, launched when the win shows the particles.
            auto& confetti = particles.AddComponent<engine::ParticleSystem>();
            confetti.seed = 20240601u + uint64_t(index);
            particles.SetActive(false);
            root.AddComponent<game::LevelParticles>().Particles = &particles;
        });
}

void BuildLot(GameObject& root, const LevelData& level, int index) {
    Ground(root, level);
    Fence(root, level);
    BuildLevelScenery(root, level, index);
}

std::vector<engine::TemplateRef> MakeLevelTemplates(const std::vector<LevelData>& levels) {
    std::vector<engine::TemplateRef> out;
    for (std::size_t i = 0; i < levels.size(); ++i)
        out.push_back(MakeLevelTemplate(levels[i], int(i)));
    return out;
}

}  // namespace content
