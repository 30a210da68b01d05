#pragma once
// Scene-wide drawing settings held by the renderer: the sky, the sun used when a scene
// has none, how light turns into screen colours, and the shadow map's reach. Colours are
// written as they are seen on screen (sRGB 0..1, alpha unused), like every colour of the
// game's data; the renderer turns light colours into linear values for its lighting.

#include "engine/core/math.h"

namespace engine {

struct RenderSettings {
    // Sky colour straight up. Default deep blue (0.30, 0.50, 0.82).
    Color skyZenith{0.30f, 0.50f, 0.82f, 1.0f};
    // Sky colour at the horizon. Default pale blue-grey (0.78, 0.85, 0.92).
    Color skyHorizon{0.78f, 0.85f, 0.92f, 1.0f};
    // Colour below the horizon (seen past the edge of the ground). Default (0.36, 0.38, 0.40).
    Color skyGround{0.36f, 0.38f, 0.40f, 1.0f};
    // The pale band of haze along the horizon, and the colour distant things fade into
    // (fog). Default (0.86, 0.89, 0.92).
    Color skyHaze{0.86f, 0.89f, 0.92f, 1.0f};
    // How high the haze reaches: the sine of the elevation where it has thinned to a
    // third. Default 0.09 (about 5 degrees).
    float hazeHeight = 0.09f;
    // The sun's disc in the sky: colour, angular radius (degrees) and how strong the glow
    // round it is (0: none). Defaults warm white (1, 0.97, 0.88), 1.4 degrees, 1.
    Color sunDiscColor{1.0f, 0.97f, 0.88f, 1.0f};
    float sunDiscDegrees = 1.4f;
    float sunGlow = 1.0f;
    // Colour of the frame when no camera is active. Default near black (0.02, 0.02, 0.03).
    Color noCameraColor{0.02f, 0.02f, 0.03f, 1.0f};

    // The sun used when no Light is active: the unit direction the light travels (down,
    // towards −Z and a little +X: shadows fall towards the chase camera's side), colour,
    // intensity, ambient light and shadows.
    Vec3 defaultSunDirection = glm::normalize(Vec3(0.45f, -0.80f, 0.40f));
    Color defaultSunColor{1.0f, 0.98f, 0.95f, 1.0f};
    float defaultSunIntensity = 1.0f;
    Color defaultAmbient{0.42f, 0.45f, 0.50f, 1.0f};
    bool defaultSunShadows = true;

    // Lighting is linear: the sun's colour × intensity × sunStrength on a surface facing
    // it, the ambient colour × ambientStrength from the sky above, that × groundBounce (a
    // linear multiplier per channel, not a colour) from the ground below. Defaults 2.8,
    // 1.8 and (0.58, 0.56, 0.54).
    float sunStrength = 2.8f;
    float ambientStrength = 1.8f;
    Color groundBounce{0.58f, 0.56f, 0.54f, 1.0f};
    // Brightness of the sky reflected by glossy materials (Material::reflectivity),
    // linear multiplier. Default 1.1.
    float environmentLight = 1.1f;
    // Linear light is multiplied by this before the filmic curve turns it into screen
    // colours (a soft shoulder: bright sunlit paint keeps its shape). Default 0.8.
    float exposure = 0.8f;

    // Shadows are drawn for what the camera sees up to this distance, metres. Default 45.
    float shadowDistance = 45.0f;
    // Edge of the square shadow map, texels. Default 2048.
    int shadowMapSize = 2048;
    // Spacing of the 3 × 3 shadow taps, texels: wider is a softer edge. Default 1.25.
    float shadowSoftness = 1.25f;
    // Distance fog: none closer than fogStart, full sky colour at fogEnd (metres).
    // Defaults 80 and 400.
    float fogStart = 80.0f;
    float fogEnd = 400.0f;
    // Brightness multiplier of emissive renderers (lamps), linear. Default 2.4.
    float emissiveBoost = 2.4f;
    // When the framebuffer drawn into has no multisampling (a driver that offers none),
    // the frame is drawn off screen and its edges are smoothed by their luminance on the
    // way in. Default true.
    bool smoothEdgesWithoutMultisampling = true;
    // GPU copies of meshes and textures not drawn for this many frames are released.
    // Default 600 (10 s at 60 frames per second).
    int releaseAfterFrames = 600;
};

}  // namespace engine
