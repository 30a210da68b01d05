#include "content/scenes/showroom_room.h"

#include <memory>
#include <string>

#include "content/look/materials.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text3d.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::Vec3;

constexpr float kHalfRoom = 15.0f;   // walls stand this far from the spot, metres (floor edge)
constexpr float kRoomHeight = 8.0f;  // floor to ceiling, metres
constexpr float kWall = 0.4f;        // wall thickness, metres
constexpr float kSpotYaw = 35.0f;    // the vehicle spot's turn, degrees (garage_scene.cpp)

// What the room is built from: one unit box sized by each part's scale (so the parts of a
// colour draw together), a cylinder for the round things.
struct Kit {
    engine::Scene& s;
    engine::Transform* root;
    MeshRef box = std::make_shared<const engine::Mesh>(engine::meshes::Box({1, 1, 1}));
    MeshRef disc = std::make_shared<const engine::Mesh>(engine::meshes::Cylinder(1.0f, 1.0f, 32));
    MeshRef tyre = std::make_shared<const engine::Mesh>(engine::meshes::Cylinder(1.0f, 1.0f, 14));

    // A part: `mesh` at `centre` (its base for cylinders), `size` metres, turned `yaw` degrees.
    GameObject& Part(const std::string& name, const MeshRef& mesh, const MaterialRef& material,
                     const Vec3& centre, const Vec3& size, float yaw = 0.0f, bool shadows = true) {
        GameObject& part = s.CreateObject(name, root);
        part.transform().SetLocalPose(centre, {0, yaw, 0}, size);
        auto& look = part.AddComponent<engine::MeshRenderer>();
        look.mesh = mesh;
        look.material = material;
        look.castShadows = shadows;
        return part;
    }
};

void Walls(Kit& k) {
    const MaterialRef wall = look::Shared(k.s.engine(), "ShowroomWall", {0.80f, 0.78f, 0.74f, 1});
    const MaterialRef band =
        look::Shared(k.s.engine(), "ShowroomWallBand", {0.30f, 0.33f, 0.38f, 1});
    const MaterialRef ceiling =
        look::Shared(k.s.engine(), "ShowroomCeiling", {0.36f, 0.37f, 0.40f, 1});
    const float y = kRoomHeight * 0.5f, span = 2.0f * kHalfRoom + kWall;
    // The walls let the sun through (the room is lit as if by its own lamps).
    struct Side {
        const char* name;
        Vec3 centre, size, bandCentre, bandSize;
    } sides[] = {
        {"North",
         {0, y, -kHalfRoom},
         {span, kRoomHeight, kWall},
         {0, 0.6f, -kHalfRoom + 0.25f},
         {span, 1.2f, 0.1f}},
        {"South",
         {0, y, kHalfRoom},
         {span, kRoomHeight, kWall},
         {0, 0.6f, kHalfRoom - 0.25f},
         {span, 1.2f, 0.1f}},
        {"West",
         {-kHalfRoom, y, 0},
         {kWall, kRoomHeight, span},
         {-kHalfRoom + 0.25f, 0.6f, 0},
         {0.1f, 1.2f, span}},
        {"East",
         {kHalfRoom, y, 0},
         {kWall, kRoomHeight, span},
         {kHalfRoom - 0.25f, 0.6f, 0},
         {0.1f, 1.2f, span}},
    };
    for (const Side& side : sides) {
        k.Part(std::string("Wall") + side.name, k.box, wall, side.centre, side.size, 0, false);
        k.Part(std::string("WallBand") + side.name, k.box, band, side.bandCentre, side.bandSize, 0,
               false);
    }
    k.Part("Ceiling", k.box, ceiling, {0, kRoomHeight + 0.15f, 0}, {span, 0.3f, span}, 0, false);

    // Lamp strips under the ceiling, drawn bright.
    const MaterialRef lamp =
        look::Shared(k.s.engine(), "ShowroomLampStrip", {1.0f, 0.96f, 0.86f, 1});
    for (int i = 0; i < 3; ++i) {
        auto& strip =
            k.Part("LampStrip" + std::to_string(i), k.box, lamp,
                   {-7.0f + 7.0f * float(i), kRoomHeight - 0.1f, 0}, {0.35f, 0.12f, 18}, 0, false);
        strip.GetComponent<engine::MeshRenderer>()->emissive = true;
    }
}

void RollerDoor(Kit& k) {
    // In the north wall: the shutter, its slats, and a yellow frame round it.
    const MaterialRef shutter =
        look::Shared(k.s.engine(), "ShowroomShutter", {0.58f, 0.61f, 0.65f, 1});
    const MaterialRef slat =
        look::Shared(k.s.engine(), "ShowroomShutterSlat", {0.40f, 0.43f, 0.47f, 1});
    const MaterialRef frame =
        look::Shared(k.s.engine(), "ShowroomDoorFrame", {0.98f, 0.76f, 0.10f, 1});
    // In front of the wall's painted band (which ends 0.3 m from the wall's centre).
    const float z = -kHalfRoom + 0.35f, width = 8.0f, height = 5.0f;
    k.Part("Shutter", k.box, shutter, {0, height * 0.5f, z}, {width, height, 0.1f}, 0, false);
    for (int i = 1; i < 10; ++i)
        k.Part("ShutterSlat" + std::to_string(i), k.box, slat, {0, 0.5f * float(i), z + 0.06f},
               {width, 0.05f, 0.04f}, 0, false);
    k.Part("DoorFrameTop", k.box, frame, {0, height + 0.15f, z + 0.05f},
           {width + 0.6f, 0.3f, 0.12f}, 0, false);
    for (int side : {-1, 1})
        k.Part(side < 0 ? "DoorFrameLeft" : "DoorFrameRight", k.box, frame,
               {float(side) * (width * 0.5f + 0.15f), height * 0.5f, z + 0.05f},
               {0.3f, height, 0.12f}, 0, false);

    // The garage's name painted across the top of the shutter, read from inside the room.
    GameObject& sign = k.s.CreateObject("GarageSign", k.root);
    sign.transform().SetLocalPose({0, height - 0.9f, z + 0.1f}, {0, 180, 0});
    auto& text = sign.AddComponent<engine::Text3D>();
    text.text = "SPOT ON GARAGE";
    text.characterSize = 0.6f;
    text.color = {0.98f, 0.76f, 0.10f, 1};
}

void FloorMarks(Kit& k) {
    // A turntable under the shown vehicle in a yellow ring, and a painted bay round it,
    // turned with the spot. Flat: they cast nothing.
    const MaterialRef ring =
        look::Shared(k.s.engine(), "ShowroomTurntableRing", {0.98f, 0.76f, 0.10f, 1});
    const MaterialRef table =
        look::Shared(k.s.engine(), "ShowroomTurntable", {0.22f, 0.23f, 0.26f, 1});
    const MaterialRef paint =
        look::Shared(k.s.engine(), "ShowroomBayPaint", {0.92f, 0.92f, 0.90f, 1});
    k.Part("TurntableRing", k.disc, ring, {0, -0.03f, 0}, {3.1f, 0.035f, 3.1f}, 0, false);
    k.Part("Turntable", k.disc, table, {0, -0.03f, 0}, {2.9f, 0.04f, 2.9f}, 0, false);
    GameObject& bay = k.s.CreateObject("ShowroomBay", k.root);
    bay.transform().SetLocalEulerAngles({0, kSpotYaw, 0});
    Kit painted{k.s, &bay.transform(), k.box, k.disc, k.tyre};
    const float halfWidth = 4.2f, halfLength = 6.0f, line = 0.15f;
    for (int side : {-1, 1}) {
        painted.Part(side < 0 ? "BayLeft" : "BayRight", k.box, paint,
                     {float(side) * halfWidth, 0.003f, 0}, {line, 0.01f, 2 * halfLength}, 0, false);
        painted.Part(side < 0 ? "BayBack" : "BayFront", k.box, paint,
                     {0, 0.003f, float(side) * halfLength}, {2 * halfWidth + line, 0.01f, line}, 0,
                     false);
    }
}

void Props(Kit& k) {
    const MaterialRef rubber = look::Shared(k.s.engine(), "ShowroomTyre", {0.07f, 0.07f, 0.08f, 1});
    const MaterialRef cabinet =
        look::Shared(k.s.engine(), "ShowroomCabinet", {0.78f, 0.12f, 0.10f, 1});
    const MaterialRef drawer =
        look::Shared(k.s.engine(), "ShowroomCabinetDrawer", {0.55f, 0.08f, 0.07f, 1});
    const MaterialRef bench = look::Shared(k.s.engine(), "ShowroomBench", {0.50f, 0.36f, 0.22f, 1});
    const MaterialRef steel = look::Shared(k.s.engine(), "ShowroomSteel", {0.45f, 0.47f, 0.50f, 1});
    // Tyre stacks in the corners beside the door.
    const Vec3 stacks[] = {{-12.8f, 0, -12.6f}, {-11.6f, 0, -13.2f}, {12.6f, 0, -12.9f}};
    const int heights[] = {4, 3, 5};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < heights[s]; ++i)
            k.Part("Tyre" + std::to_string(s) + "_" + std::to_string(i), k.tyre, rubber,
                   stacks[s] + Vec3(0, 0.32f * float(i), 0), {0.42f, 0.3f, 0.42f});
    // A tool cabinet against the west wall, its drawers picked out.
    const float x = -kHalfRoom + kWall * 0.5f + 0.35f;
    k.Part("ToolCabinet", k.box, cabinet, {x, 0.6f, 4.0f}, {0.7f, 1.2f, 2.2f});
    for (int i = 0; i < 4; ++i)
        k.Part("CabinetDrawer" + std::to_string(i), k.box, drawer,
               {x + 0.36f, 0.25f + 0.26f * float(i), 4.0f}, {0.02f, 0.04f, 2.0f}, 0, false);
    // A workbench along the east wall with a vice.
    const float ex = kHalfRoom - kWall * 0.5f - 0.45f;
    k.Part("WorkbenchTop", k.box, bench, {ex, 0.95f, -3.0f}, {0.9f, 0.08f, 4.0f});
    for (int end : {-1, 1})
        k.Part(end < 0 ? "WorkbenchLegNear" : "WorkbenchLegFar", k.box, steel,
               {ex, 0.46f, -3.0f + float(end) * 1.85f}, {0.8f, 0.92f, 0.1f});
    k.Part("Vice", k.box, steel, {ex - 0.1f, 1.1f, -4.3f}, {0.3f, 0.22f, 0.25f});
}

}  // namespace

void BuildShowroomRoom(engine::Scene& s) {
    GameObject& root = s.CreateObject("ShowroomRoom");
    Kit kit{s, &root.transform()};
    Walls(kit);
    RollerDoor(kit);
    FloorMarks(kit);
    Props(kit);
}

}  // namespace content
