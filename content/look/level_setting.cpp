#include "content/look/level_setting.h"

#include <glm/glm.hpp>

namespace content::look {
namespace {

engine::Vec3 Towards(float x, float y, float z) {
    return glm::normalize(engine::Vec3(x, y, z));
}

// In the order of LevelSetting. Each row (the fields of SettingLook, in order):
//   the sky's zenith, horizon and ground;
//   the haze and its height, the disc, its radius (degrees) and glow;
//   fog start and end (m), exposure, ambient strength; the sun's direction;
//   the sun's colour and intensity, the ambient light;
//   the lot's surface, the fence's, the line paint, night.
// clang-format off
const SettingLook kLooks[] = {
    // City: a clear midday sky over asphalt, brick walls round the lot.
    {{0.28f, 0.50f, 0.84f, 1}, {0.76f, 0.85f, 0.93f, 1}, {0.40f, 0.41f, 0.42f, 1},
     {0.86f, 0.89f, 0.93f, 1}, 0.09f, {1.0f, 0.97f, 0.88f, 1}, 1.4f, 1.0f,
     90.0f, 420.0f, 0.8f, 1.8f, Towards(0.45f, -0.80f, 0.40f),
     {1.0f, 0.98f, 0.95f, 1}, 1.0f, {0.42f, 0.45f, 0.50f, 1},
     Surface::Asphalt, Surface::Brick, Swatch::LinePaint, false},
    // Supermarket: a warm afternoon, a hedge round the lot.
    {{0.34f, 0.55f, 0.86f, 1}, {0.86f, 0.87f, 0.86f, 1}, {0.42f, 0.42f, 0.40f, 1},
     {0.93f, 0.90f, 0.85f, 1}, 0.10f, {1.0f, 0.93f, 0.78f, 1}, 1.5f, 1.2f,
     90.0f, 420.0f, 0.8f, 1.7f, Towards(-0.55f, -0.62f, 0.55f),
     {1.0f, 0.93f, 0.82f, 1}, 1.05f, {0.45f, 0.46f, 0.50f, 1},
     Surface::AsphaltWorn, Surface::Hedge, Swatch::White, false},
    // Deck: an overcast sky over the concrete of a parking deck.
    {{0.50f, 0.56f, 0.64f, 1}, {0.80f, 0.82f, 0.84f, 1}, {0.46f, 0.47f, 0.48f, 1},
     {0.83f, 0.84f, 0.85f, 1}, 0.16f, {0.95f, 0.95f, 0.92f, 1}, 2.2f, 0.35f,
     70.0f, 320.0f, 0.78f, 2.0f, Towards(0.25f, -0.90f, -0.35f),
     {0.92f, 0.93f, 0.95f, 1}, 0.55f, {0.55f, 0.57f, 0.60f, 1},
     Surface::Concrete, Surface::Concrete, Swatch::LineYellow, false},
    // Harbour: a low golden sun over the quay, hazard-striped barriers round the lot.
    {{0.26f, 0.42f, 0.70f, 1}, {0.95f, 0.78f, 0.58f, 1}, {0.36f, 0.34f, 0.32f, 1},
     {0.98f, 0.82f, 0.62f, 1}, 0.12f, {1.0f, 0.82f, 0.55f, 1}, 1.8f, 1.6f,
     90.0f, 460.0f, 0.85f, 1.6f, Towards(0.70f, -0.36f, -0.62f),
     {1.0f, 0.80f, 0.58f, 1}, 1.0f, {0.44f, 0.44f, 0.52f, 1},
     Surface::AsphaltWorn, Surface::Hazard, Swatch::LineYellow, false},
    // Night: a dark blue sky with a pale moon; street lights and headlights light the lot.
    {{0.02f, 0.03f, 0.08f, 1}, {0.10f, 0.13f, 0.22f, 1}, {0.05f, 0.05f, 0.07f, 1},
     {0.14f, 0.16f, 0.24f, 1}, 0.08f, {0.86f, 0.90f, 1.0f, 1}, 1.2f, 0.25f,
     40.0f, 260.0f, 1.0f, 1.0f, Towards(-0.35f, -0.75f, 0.55f),
     {0.55f, 0.63f, 0.85f, 1}, 0.16f, {0.16f, 0.19f, 0.30f, 1},
     Surface::Asphalt, Surface::Brick, Swatch::LinePaint, true},
};
// clang-format on
static_assert(std::size(kLooks) == std::size_t(kLevelSettingCount));

}  // namespace

const SettingLook& LookOf(LevelSetting setting) {
    const int i = int(setting);
    return kLooks[i >= 0 && i < kLevelSettingCount ? i : 0];
}

}  // namespace content::look
