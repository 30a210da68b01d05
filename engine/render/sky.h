#pragma once
// A scene's own sky: put on any object, it replaces RenderSettings' sky colours, sun disc,
// fog and exposure while its object is active (the first active, enabled one in the live
// scenes, creation order, wins). A level set at dusk or at night carries one; scenes
// without one draw the settings' sky. Colours are display colours (sRGB 0..1, alpha
// unused), as in RenderSettings, whose defaults these repeat.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct RenderSettings;

class Sky : public Component {
  public:
    Color zenith{0.30f, 0.50f, 0.82f, 1.0f};   // straight up
    Color horizon{0.78f, 0.85f, 0.92f, 1.0f};  // at the horizon
    Color ground{0.36f, 0.38f, 0.40f, 1.0f};   // below the horizon
    Color haze{0.86f, 0.89f, 0.92f, 1.0f};     // the band along the horizon and the fog
    float hazeHeight = 0.09f;                  // sine of the elevation where it thins to 1/3
    Color sunDisc{1.0f, 0.97f, 0.88f, 1.0f};   // the sun's (or moon's) disc
    float sunDiscDegrees = 1.4f;               // its angular radius
    float sunGlow = 1.0f;                      // strength of the glow round it (0: none)
    float fogStart = 80.0f;                    // metres: no fog closer
    float fogEnd = 400.0f;                     // metres: the haze's colour from here on
    float exposure = 0.8f;                     // linear light × this before the tone curve
    // Linear multiplier of the ambient light (RenderSettings::ambientStrength). Default 1.8.
    float ambientStrength = 1.8f;

    // Writes these values over the matching fields of `settings`.
    void ApplyTo(RenderSettings& settings) const;
};

}  // namespace engine
