#pragma once

// The 3D renderer: draws the live scenes from the main camera (camera.h) with OpenGL 3.3
// core (shaders kept GLSL ES 3.00-compatible). It is an engine service made by the window
// after the GL context exists; headless runs make none unless a screenshot asks for one.
//
// One frame (Render), into the framebuffer bound when it is called:
//   1. the render queue is built (render_queue.h): batches by mesh + material;
//   2. the shadow map of the sun (one 2048² map fitted round the camera's near view,
//      shadow_view.h), every shadow caster batch drawn instanced into it;
//   3. the sky's cube map for reflections (64² a face), only when the sky or the sun
//      changed since it was last drawn (the first frame, in practice);
//   4. the sky: a gradient from the horizon to the zenith, haze along the horizon, the
//      sun's disc and glow (the scene's Sky, sky.h, where it has one, else the settings');
//   5. opaque batches, lit in linear light: main texture × main colour, Lambert + a
//      little specular, the sun with soft (3×3 bilinear PCF) shadows fading out at the map's edge,
//      up to kMaxLocalLights local lights (local_light.h: street lights, headlights; no shadows),
//      hemisphere ambient (sky above, ground bounce below) under the mesh's baked
//      occlusion, the sky's reflection on glossy materials (Material::reflectivity);
//      out through a filmic curve to sRGB display colours, then distance fog;
//   6. emissive batches (lamps), unlit and bright; contact shadows under cars (one
//      instanced draw, contact_shadow.h); particle systems (instanced quads); 3D text
//      labels (one draw for all glyphs);
//   7. transparent batches, far to near, blended, without depth writes.
// Edges are smoothed by the framebuffer's multisampling (the window and the screenshot
// target ask for 4×). The UI drawn afterwards keeps its colours as they are written.
// With no main camera it only clears to RenderSettings::noCameraColor.
// GPU copies of meshes and textures are made on first use, remade when a texture's
// version changes and released when unused for RenderSettings::releaseAfterFrames.

#include <memory>

#include <string>
#include "engine/render/texture.h"

#include "engine/core/math.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"

struct ImFont;

namespace engine {

class Camera;
class World;

class Renderer {
  public:
    // Local lights that light a frame; when more are lit, those nearest the camera.
    static constexpr int kMaxLocalLights = 16;

    // Needs a current GL context of version 3.3 core (or GLES 3.0). `font`: the font
    // whose atlas draws 3D text (null: no 3D text). Check ok() before use.
    explicit Renderer(ImFont* font = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Whether every shader compiled; otherwise error() says why and Render only clears.
    bool ok() const;
    const std::string& error() const;

    // Draws one frame of the live scenes into the bound framebuffer, `viewSize` pixels.
    void Render(const World& world, Vec2 viewSize);

    RenderSettings& settings();
    const RenderStats& stats() const;
    // The GL texture of `texture`, uploaded on first use (for the UI's pictures); 0 for none.
    unsigned int TextureId(const std::shared_ptr<Texture>& texture);
    // Whether `texture` is the picture a camera draws into (Camera::targetTexture).
    bool IsCameraPicture(const std::shared_ptr<Texture>& texture) const;
    // The queue of the last frame.
    const RenderQueue& queue() const;

    // What the frame of `camera` in `world` leaves out: the camera's view and the reach of
    // the sun's shadow map (the sun of the world, else the settings' default sun).
    static RenderQueue::Culling CullingFor(const World& world, const Camera& camera,
                                           const RenderSettings& settings);

    // Compiles every shader of the renderer with `versionLine` ("#version 330 core" or
    // "#version 300 es") in the current context. Empty when all compile, else the error.
    static std::string CheckShaders(const char* versionLine);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
