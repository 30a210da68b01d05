#pragma once
// The sun: one directional light for the whole scene, shining along its object's +Z
// (position and scale do not matter), and the scene's ambient light. With no active
// sun in the live scenes the renderer uses RenderSettings' default sun.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Light : public Component {
  public:
    // Colour of the sunlight (alpha unused). Default warm white (1, 0.98, 0.95).
    Color color{1.0f, 0.98f, 0.95f, 1.0f};
    // Multiplier of `color` on a surface facing the sun. Default 1.
    float intensity = 1.0f;
    // Whether objects cast shadows in this light. Default true.
    bool shadows = true;
    // Light that reaches every surface from all around (alpha unused). Default a cool
    // grey-blue (0.42, 0.45, 0.50).
    Color ambientColor{0.42f, 0.45f, 0.50f, 1.0f};

    // The unit direction the light travels, world frame (the object's +Z).
    Vec3 direction() const;

    // The first active, enabled sun of the live scenes (creation order), or null.
    static Light* Sun(const World& world);
};

}  // namespace engine
