#include "content/scenes/showroom_room.h"

#include <memory>
#include <string>

#include "content/look/materials.h"
#include "content/look/palette.h"
#include "content/look/scenery_kit.h"
#include "content/look/surfaces.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text3d.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::Vec3;
using look::Swatch;

constexpr float kHalfRoom = 15.0f;   // walls stand this far from the spot, metres (floor edge)
constexpr float kRoomHeight = 8.0f;  // floor to ceiling, metres
constexpr float kWall = 0.4f;        // wall thickness, metres
constexpr float kBrick = 2.4f;       // the brick dado's height, metres
constexpr float kSpotYaw = 35.0f;    // the vehicle spot's turn, degrees (garage_scene.cpp)

// The room is made of a few merged meshes: the props and the painted walls over the
// palette (one lit mesh, one glowing for the lamps and windows), the brick dado, and the
// yellow ring and turntable the car stands on.
struct Room {
    engine::Scene& s;
    engine::Transform* root;
    look::SceneryKit shell{1u};  // walls, ceiling, door: let the sun through
    look::SceneryKit props{2u};  // what stands in the room: casts shadows
    engine::Mesh brick;

    GameObject& Drawn(const std::string& name, engine::Mesh mesh, const MaterialRef& material,
                      bool shadows, bool glowing = false) {
        GameObject& part = s.CreateObject(name, root);
        auto& look = part.AddComponent<engine::MeshRenderer>();
        look.mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
        look.material = material;
        look.castShadows = shadows;
        look.emissive = glowing;
        return part;
    }
};

void Walls(Room& r) {
    look::SceneryKit& k = r.shell;
    const float span = 2.0f * kHalfRoom + kWall;
    const float upper = kRoomHeight - kBrick;
    // North, south, west, east: the wall's middle at the floor, its size, the way into the room.
    struct Side {
        Vec3 at, size, in;
    } sides[] = {
        {{0, 0, -kHalfRoom}, {span, 0, kWall}, {0, 0, 1}},
        {{0, 0, kHalfRoom}, {span, 0, kWall}, {0, 0, -1}},
        {{-kHalfRoom, 0, 0}, {kWall, 0, span}, {1, 0, 0}},
        {{kHalfRoom, 0, 0}, {kWall, 0, span}, {-1, 0, 0}},
    };
    for (const Side& side : sides) {
        // The brick dado, a painted yellow trim over it, the plastered wall above.
        r.brick.Append(look::TiledBox({side.size.x, kBrick, side.size.z},
                                      look::SurfaceTile(look::Surface::Brick)),
                       glm::translate(engine::Mat4(1.0f), side.at));
        k.Box(side.at + side.in * 0.05f + Vec3(0, kBrick, 0),
              {side.size.x + 0.02f, 0.14f, side.size.z + 0.02f}, 0, Swatch::SignYellow);
        k.Box(side.at + Vec3(0, kBrick + 0.14f, 0), {side.size.x, upper - 0.14f, side.size.z}, 0,
              Swatch::Cream);
    }
    // High windows along the side walls, bright with the day outside.
    for (int side = -1; side <= 1; side += 2) {
        const float x = float(side) * (kHalfRoom - kWall * 0.5f - 0.02f);
        for (int i = -3; i <= 3; ++i) {
            const Vec3 c(x, 5.9f, float(i) * 3.6f);
            const Vec3 in(-float(side), 0, 0);
            k.Panel(c + in * 0.01f, in, 2.6f, 1.5f, Swatch::WindowSky, true);
            // Frames: a sill and a mullion, standing a little proud of the wall.
            k.Box(c + in * 0.06f + Vec3(0, -0.85f, 0), {0.12f, 0.12f, 2.9f}, 0, Swatch::SteelDark);
            k.Box(c + in * 0.06f + Vec3(0, -0.75f, 0), {0.08f, 1.5f, 0.08f}, 0, Swatch::SteelDark);
        }
    }
    // The ceiling, its steel beams and the lamp strips under them.
    k.Box({0, kRoomHeight, 0}, {span, 0.3f, span}, 0, Swatch::OffWhite);
    for (int i = -3; i <= 3; ++i)
        k.Box({float(i) * 4.2f, kRoomHeight - 0.45f, 0}, {0.25f, 0.45f, span}, 0,
              Swatch::SteelDark);
    for (int i = 0; i < 3; ++i)
        k.Box({-7.0f + 7.0f * float(i), kRoomHeight - 0.62f, 0}, {0.35f, 0.12f, 18}, 0,
              Swatch::LampGlow, true);
}

void RollerDoor(Room& r) {
    look::SceneryKit& k = r.shell;
    // In the north wall: the shutter, its slats, and a yellow frame round it.
    const float z = -kHalfRoom + kWall * 0.5f + 0.1f, width = 8.0f, height = 5.0f;
    k.Box({0, 0, z}, {width, height, 0.1f}, 0, Swatch::LightGrey);
    for (int i = 1; i < 10; ++i)
        k.Box({0, 0.5f * float(i) - 0.025f, z + 0.06f}, {width, 0.05f, 0.04f}, 0, Swatch::MidGrey);
    k.Box({0, height, z + 0.05f}, {width + 0.6f, 0.3f, 0.14f}, 0, Swatch::SignYellow);
    for (int side : {-1, 1})
        k.Box({float(side) * (width * 0.5f + 0.15f), 0, z + 0.05f}, {0.3f, height, 0.14f}, 0,
              Swatch::SignYellow);
    // Black and yellow guards at the foot of the frame.
    for (int side : {-1, 1})
        for (int band = 0; band < 4; ++band)
            k.Box({float(side) * (width * 0.5f + 0.15f), 0.3f * float(band), z + 0.14f},
                  {0.32f, 0.3f, 0.06f}, 0, band % 2 ? Swatch::Black : Swatch::SignYellow);

    // The garage's name painted across the top of the shutter, read from inside the room.
    GameObject& sign = r.s.CreateObject("GarageSign", r.root);
    sign.transform().SetLocalPose({0, height - 0.9f, z + 0.1f}, {0, 180, 0});
    auto& text = sign.AddComponent<engine::Text3D>();
    text.text = "SPOT ON GARAGE";
    text.characterSize = 0.6f;
    text.color = {0.98f, 0.76f, 0.10f, 1};
}

void FloorMarks(Room& r) {
    // A turntable under the shown vehicle in a yellow ring, and a painted bay round it,
    // turned with the spot. Flat: they cast nothing.
    const MeshRef disc =
        std::make_shared<const engine::Mesh>(engine::meshes::Cylinder(1.0f, 1.0f, 48));
    const MeshRef box = std::make_shared<const engine::Mesh>(engine::meshes::Box({1, 1, 1}));
    auto part = [&](const std::string& name, const MeshRef& mesh, const MaterialRef& material,
                    const Vec3& centre, const Vec3& size, engine::Transform* parent) {
        GameObject& p = r.s.CreateObject(name, parent);
        p.transform().SetLocalPose(centre, {0, 0, 0}, size);
        auto& look = p.AddComponent<engine::MeshRenderer>();
        look.mesh = mesh;
        look.material = material;
        look.castShadows = false;
    };
    part("TurntableRing", disc,
         look::Shared(r.s.engine(), "ShowroomTurntableRing", {0.98f, 0.76f, 0.10f, 1}),
         {0, -0.03f, 0}, {3.1f, 0.035f, 3.1f}, r.root);
    auto table = look::Shared(r.s.engine(), "ShowroomTurntable", {0.22f, 0.23f, 0.26f, 1});
    table->SetReflectivity(0.25f);
    part("Turntable", disc, table, {0, -0.03f, 0}, {2.9f, 0.04f, 2.9f}, r.root);
    GameObject& bay = r.s.CreateObject("ShowroomBay", r.root);
    bay.transform().SetLocalEulerAngles({0, kSpotYaw, 0});
    const MaterialRef paint =
        look::Shared(r.s.engine(), "ShowroomBayPaint", {0.92f, 0.92f, 0.90f, 1});
    const float halfWidth = 4.2f, halfLength = 6.0f, line = 0.15f;
    for (int side = -1; side <= 1; side += 2) {
        part(side < 0 ? "BayLeft" : "BayRight", box, paint, {float(side) * halfWidth, 0.003f, 0},
             {line, 0.01f, 2 * halfLength}, &bay.transform());
        part(side < 0 ? "BayBack" : "BayFront", box, paint, {0, 0.003f, float(side) * halfLength},
             {2 * halfWidth + line, 0.01f, line}, &bay.transform());
    }
}

// A tyre lying flat on `base`: the rubber, the rim showing in its middle.
void Tyre(look::SceneryKit& k, const Vec3& base) {
    k.Cylinder(base, 0.42f, 0.3f, 14, Swatch::Black);
    k.Cylinder(base + Vec3(0, 0.005f, 0), 0.24f, 0.3f, 10, Swatch::Steel);
}

void Props(Room& r) {
    look::SceneryKit& k = r.props;
    const float west = -kHalfRoom + kWall * 0.5f, east = kHalfRoom - kWall * 0.5f;
    const float south = kHalfRoom - kWall * 0.5f;
    // Tyre stacks in the corners beside the door.
    const Vec3 stacks[] = {{-12.8f, 0, -12.6f}, {-11.6f, 0, -13.2f}, {12.6f, 0, -12.9f}};
    const int heights[] = {4, 3, 5};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < heights[s]; ++i)
            Tyre(k, stacks[s] + Vec3(0, 0.31f * float(i), 0));
    // A red tool cabinet against the west wall, its drawers picked out.
    const float cx = west + 0.35f;
    k.Box({cx, 0, 4.0f}, {0.7f, 1.2f, 2.2f}, 0, Swatch::SignRed);
    k.Box({cx, 1.2f, 4.0f}, {0.74f, 0.05f, 2.24f}, 0, Swatch::SteelDark);
    for (int i = 0; i < 4; ++i) {
        k.Box({cx + 0.36f, 0.2f + 0.26f * float(i), 4.0f}, {0.02f, 0.03f, 2.0f}, 0,
              Swatch::RubberRed);
        k.Box({cx + 0.37f, 0.3f + 0.26f * float(i), 4.0f}, {0.03f, 0.03f, 0.5f}, 0, Swatch::Steel);
    }
    // A fire extinguisher by the door.
    k.Cylinder({west + 0.3f, 0.6f, -11.0f}, 0.12f, 0.55f, 10, Swatch::SignRed);
    k.Cylinder({west + 0.3f, 1.15f, -11.0f}, 0.05f, 0.1f, 8, Swatch::Black);
    // A workbench along the east wall with a vice, and a pegboard of tools over it.
    const float ex = east - 0.45f;
    k.Box({ex, 0.9f, -3.0f}, {0.9f, 0.08f, 4.0f}, 0, Swatch::Wood);
    for (int end = -1; end <= 1; end += 2)
        k.Box({ex, 0, -3.0f + float(end) * 1.85f}, {0.8f, 0.9f, 0.1f}, 0, Swatch::SteelDark);
    k.Box({ex, 0.25f, -3.0f}, {0.8f, 0.04f, 3.8f}, 0, Swatch::SteelDark);
    k.Box({ex - 0.1f, 0.98f, -4.3f}, {0.3f, 0.22f, 0.25f}, 0, Swatch::SignBlue);
    k.Box({east - 0.03f, 1.3f, -3.0f}, {0.04f, 1.2f, 3.6f}, 0, Swatch::Cardboard);
    for (int i = 0; i < 9; ++i) {
        const float z = -4.5f + 0.37f * float(i);
        const float h = 0.25f + 0.12f * float((i * 5) % 3);
        k.Box({east - 0.07f, 1.75f - h * 0.5f, z}, {0.03f, h, 0.06f}, 0, Swatch::SteelDark);
    }
    // A two-post lift in the south-west corner.
    for (int post = -1; post <= 1; post += 2) {
        const Vec3 at(-10.0f + float(post) * 1.8f, 0, 10.5f);
        k.Box(at, {0.5f, 3.8f, 0.5f}, 0, Swatch::SignBlue);
        k.Box(at + Vec3(0, 3.8f, 0), {0.56f, 0.1f, 0.56f}, 0, Swatch::SteelDark);
        k.Box(at + Vec3(-float(post) * 0.6f, 0.55f, 0.0f), {1.0f, 0.12f, 0.16f}, 0,
              Swatch::SteelDark);
        k.Box(at + Vec3(0, 0, 0), {0.9f, 0.05f, 0.9f}, 0, Swatch::MidGrey);
    }
    k.Box({-10.0f, 3.9f, 10.5f}, {4.2f, 0.2f, 0.3f}, 0, Swatch::SignBlue);
    // Oil drums beside the door.
    const Swatch drums[] = {Swatch::SignBlue, Swatch::SignRed, Swatch::SignBlue};
    for (int i = 0; i < 3; ++i) {
        const Vec3 at(9.6f + 0.68f * float(i), 0, -13.8f + 0.2f * float(i % 2));
        k.Cylinder(at, 0.3f, 0.9f, 14, drums[i]);
        for (float y : {0.3f, 0.6f})
            k.Cylinder(at + Vec3(0, y, 0), 0.31f, 0.03f, 14, Swatch::SteelDark);
    }
    // Shelving along the south wall, boxes and cans on its shelves.
    for (int bay = 0; bay < 3; ++bay) {
        const float x = 3.0f + 2.2f * float(bay);
        for (int end = 0; end < 2; ++end)
            k.Box({x - 1.0f + 2.0f * float(end), 0, south - 0.35f}, {0.06f, 2.4f, 0.6f}, 0,
                  Swatch::SteelDark);
        for (int shelf = 0; shelf < 3; ++shelf) {
            const float y = 0.3f + 0.95f * float(shelf);
            k.Box({x, y, south - 0.35f}, {2.0f, 0.04f, 0.6f}, 0, Swatch::Steel);
            for (int item = 0; item < 3; ++item) {
                const Swatch goods[] = {Swatch::Cardboard, Swatch::Cardboard, Swatch::SignRed,
                                        Swatch::SignYellow, Swatch::SignGreen};
                const float w = k.Range(0.35f, 0.55f);
                k.Box({x - 0.6f + 0.6f * float(item), y + 0.04f, south - 0.35f},
                      {w, k.Range(0.25f, 0.55f), 0.45f}, k.Range(-8, 8), k.Pick(goods));
            }
        }
    }
    // A stack of cones, and a chequered banner over the shelves.
    for (int i = 0; i < 4; ++i) {
        const Vec3 at(-3.5f, 0.12f * float(i), south - 0.8f);
        k.Cone(at, 0.24f, 0.04f, 0.7f, 10, Swatch::SafetyOrange);
        k.Cylinder(at + Vec3(0, 0.34f, 0), 0.135f, 0.09f, 10, Swatch::White);
    }
    for (int i = 0; i < 24; ++i)
        for (int row = 0; row < 2; ++row)
            k.Panel({-6.0f + 0.5f * float(i), 4.35f + 0.5f * float(row), south - 0.03f}, {0, 0, -1},
                    0.5f, 0.5f, (i + row) % 2 ? Swatch::Black : Swatch::White, false);
}

// Warm spot lights from the ceiling on the car, and a softer light over the workbench.
void Lights(Room& r) {
    struct Lamp {
        Vec3 at, aim;
        float intensity, range, degrees;
    } lamps[] = {
        {{-3.5f, kRoomHeight - 0.7f, 3.0f}, {0.45f, -1, -0.4f}, 120.0f, 16.0f, 26.0f},
        {{3.5f, kRoomHeight - 0.7f, 3.0f}, {-0.45f, -1, -0.4f}, 120.0f, 16.0f, 26.0f},
        {{0.0f, kRoomHeight - 0.7f, -3.5f}, {0, -1, 0.45f}, 120.0f, 16.0f, 26.0f},
        {{kHalfRoom - 1.2f, 3.0f, -3.0f}, {-0.2f, -1, 0}, 30.0f, 6.0f, 55.0f},
    };
    int i = 0;
    for (const Lamp& lamp : lamps) {
        GameObject& obj = r.s.CreateObject("ShowroomSpot" + std::to_string(i++), r.root);
        obj.transform().SetLocalPosition(lamp.at);
        auto& light = obj.AddComponent<engine::LocalLight>();
        light.shape = engine::LocalLight::Shape::Spot;
        light.direction = lamp.aim;
        light.intensity = lamp.intensity;
        light.range = lamp.range;
        light.spotDegrees = lamp.degrees;
        light.spotSoftness = 0.6f;
        light.color = {1.0f, 0.93f, 0.82f, 1};
        // The lamp's housing on the ceiling.
        r.shell.Cylinder(lamp.at + Vec3(0, 0.05f, 0), 0.18f, 0.25f, 10, Swatch::SteelDark);
        r.shell.Cylinder(lamp.at, 0.14f, 0.05f, 10, Swatch::LampGlow, true);
    }
}

}  // namespace

void BuildShowroomRoom(engine::Scene& s) {
    GameObject& root = s.CreateObject("ShowroomRoom");
    Room room{s, &root.transform()};
    Walls(room);
    RollerDoor(room);
    FloorMarks(room);
    Props(room);
    Lights(room);
    // The walls let the sun through (the room is lit as if by its own lamps); the props cast.
    room.Drawn("ShowroomBrick", std::move(room.brick),
               look::SurfaceMaterial(s.engine(), look::Surface::Brick), false);
    room.Drawn("ShowroomShell", std::move(room.shell.lit), look::PaletteMaterial(s.engine()),
               false);
    room.Drawn("ShowroomProps", std::move(room.props.lit), look::PaletteMaterial(s.engine()), true);
    room.shell.glow.Append(room.props.glow, engine::Mat4(1.0f));
    room.Drawn("ShowroomLamps", std::move(room.shell.glow), look::PaletteMaterial(s.engine()),
               false, true);
}

}  // namespace content
