#pragma once
// How each level setting looks: its sky and light, the surfaces of the lot, its fence and
// its painted lines. The scenery beyond the fence is built by content/scenes/level_scenery.

#include "content/data/level_data.h"
#include "content/look/palette.h"
#include "content/look/surfaces.h"
#include "engine/core/math.h"

namespace content::look {

struct SettingLook {
    // The sky (engine::Sky's fields): colours from the zenith down, the haze and the sun's
    // (or the moon's) disc, the fog and the exposure of the tone curve.
    engine::Color zenith, horizon, ground, haze;
    float hazeHeight;
    engine::Color disc;
    float discDegrees, glow;
    float fogStart, fogEnd, exposure, ambientStrength;
    // The sun (engine::Light): the unit direction its light travels, colour, intensity,
    // the ambient light of the sky.
    engine::Vec3 sunDirection;
    engine::Color sunColor;
    float sunIntensity;
    engine::Color ambient;
    // The lot's surface, its fence's and the colour of its painted lines.
    Surface lot;
    Surface fence;
    Swatch lines;
    // Dark: street lights and windows lit, the car's headlights on.
    bool night;
};

const SettingLook& LookOf(LevelSetting setting);

}  // namespace content::look
