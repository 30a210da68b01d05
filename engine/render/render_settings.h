#pragma once
// Scene-wide drawing settings held by the renderer: the sky, the sun used when a scene
// has none, and the shadow map's reach. Colours are linear 0..1 (alpha unused).

#include "engine/core/math.h"

namespace engine {

struct RenderSettings {
    // Sky colour straight up. Default deep blue (0.30, 0.50, 0.82).
    Color skyZenith{0.30f, 0.50f, 0.82f, 1.0f};
    // Sky colour at the horizon. Default pale blue-grey (0.78, 0.85, 0.92).
    Color skyHorizon{0.78f, 0.85f, 0.92f, 1.0f};
    // Colour below the horizon (seen past the edge of the ground). Default (0.36, 0.38, 0.40).
    Color skyGround{0.36f, 0.38f, 0.40f, 1.0f};
    // Colour of the frame when no camera is active. Default near black (0.02, 0.02, 0.03).
    Color noCameraColor{0.02f, 0.02f, 0.03f, 1.0f};

    // The sun used when no Light is active: the unit direction the light travels (down,
    // towards −Z and a little +X: shadows fall towards the chase camera's side), colour,
    // intensity, ambient light and shadows.
    Vec3 defaultSunDirection = glm::normalize(Vec3(0.45f, -0.80f, 0.40f));
    Color defaultSunColor{1.0f, 0.96f, 0.9f, 1.0f};
    float defaultSunIntensity = 1.0f;
    Color defaultAmbient{0.36f, 0.39f, 0.46f, 1.0f};
    bool defaultSunShadows = true;

    // Shadows are drawn for what the camera sees up to this distance, metres. Default 45.
    float shadowDistance = 45.0f;
    // Edge of the square shadow map, texels. Default 2048.
    int shadowMapSize = 2048;
    // Distance fog: none closer than fogStart, full sky colour at fogEnd (metres).
    // Defaults 80 and 400.
    float fogStart = 80.0f;
    float fogEnd = 400.0f;
    // Brightness multiplier of emissive renderers (lamps). Default 1.6.
    float emissiveBoost = 1.6f;
    // GPU copies of meshes and textures not drawn for this many frames are released.
    // Default 600 (10 s at 60 frames per second).
    int releaseAfterFrames = 600;
};

}  // namespace engine
