/*
 * Copies the component's values one for one over the matching render settings; nothing is blended
 * or clamped, and the previous values are not kept.
 */
#include "engine/render/sky.h"

#include "engine/render/render_settings.h"

namespace engine {

void Sky::ApplyTo(RenderSettings& s) const {
    s.skyZenith = zenith;
    s.skyHorizon = horizon;
    s.skyGround = ground;
    s.skyHaze = haze;
    s.hazeHeight = hazeHeight;
    s.sunDiscColor = sunDisc;
    s.sunDiscDegrees = sunDiscDegrees;
    s.sunGlow = sunGlow;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.exposure = exposure;
    s.ambientStrength = ambientStrength;
}

}  // namespace engine
