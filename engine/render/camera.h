#pragma once
// A camera: where the 3D scene is seen from. It looks along its object's +Z with its +Y
// up (left-handed, see math.h); scale is ignored. The scene's main camera is the active,
// enabled camera of a live scene with the highest `depth` (the first one in creation order
// among equals); the renderer draws from it and nothing else.
//
// Screen points: design pixels of the design screen ((0, 0) top-left, y down, see
// design_screen.h), mapped into the view the way the UI is (WindowFit), so a tap on the
// screen and the ray through it agree. Viewport points: (0, 0) bottom-left .. (1, 1)
// top-right of the view. The view is the window the renderer last drew into (until then
// the window the UI lays out for, which is what headless runs use).
//
// The view keeps the scene's width on narrow windows: `fieldOfView` is the vertical angle
// of a view of 16:9 or wider; a narrower view (4:3, a phone held upright) opens its
// vertical angle to keep as much of that view's width as it can, up to
// kMaxVerticalFieldOfView, so the car a chase camera frames stays in the picture.
//
// A camera with a `targetTexture` draws into a picture instead (a reversing camera's
// screen): it is never the main camera; each frame the renderer draws the live scenes
// from it, after the main view, into an off-screen target of the texture's size, and the
// UI shows that picture wherever an Image names the texture (SpriteLibrary). Such a view
// is drawn plainly: the sky, the opaque, lamp and transparent batches and the contact
// shadows, lit by the sun with the main view's shadow map (shadows show where that map
// reaches); no shadow pass, particles or 3D text of its own.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

namespace engine {

class World;

class Camera : public Component {
  public:
    // Vertical field of view of a 16:9 or wider view, degrees. Default 55.
    float fieldOfView = 55.0f;
    // Widest vertical angle a narrow view opens to, degrees.
    static constexpr float kMaxVerticalFieldOfView = 90.0f;
    // On a portrait view (taller than wide), how far up the picture moves, as a fraction of
    // the view's half height: the point the camera looks at is drawn that much above the
    // middle, showing more of the ground below it and less sky (negative: down). -0.5 to
    // 0.5. Default 0 (a chase view sets it, so the car and the road ahead fill an upright
    // phone's screen; the showroom moves the car clear of the menus around it).
    float portraitLensShift = 0.0f;
    // Distance of the near clipping plane, metres. Default 0.1.
    float nearClipPlane = 0.1f;
    // Distance of the far clipping plane, metres. Default 600.
    float farClipPlane = 600.0f;
    // Draw priority: the highest depth among active cameras is the main camera. Default 0.
    float depth = 0.0f;
    // The layers this camera draws (bit n = objects on layer n). Default all.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Where the camera draws: null (default) the screen, else this texture's picture (see
    // the top of this file; its pixels are not touched, its size is the target's).
    TextureRef targetTexture;
    // A target's picture is mirrored left to right, as a reversing camera's screen shows
    // what is behind (the driver's left on the left). Default false.
    bool mirror = false;

    // The view size in pixels (width, height) this camera was last drawn into; until the
    // renderer has drawn it, the window the UI lays out for (DesignScreen::WindowSize()).
    Vec2 viewSize() const;
    void SetViewSize(Vec2 pixels);
    // Width / height of the view.
    float aspect() const {
        const Vec2 v = viewSize();
        return v.x / v.y;
    }
    // The vertical angle the view is drawn with (see the top of this file), degrees.
    float verticalFieldOfView() const;
    // The lens shift in force: portraitLensShift on a portrait view, else 0.
    float lensShift() const;

    // World to camera space (+X right, +Y up, +Z forward, metres).
    Mat4 ViewMatrix() const;
    // Camera space to clip space for the current aspect (OpenGL depth range −1..1).
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the camera's position through a viewport point.
    Ray ViewportPointToRay(Vec2 viewportPoint) const;
    // The ray through a design-screen point (px of the 1920x1080 design screen).
    Ray ScreenPointToRay(Vec2 designPoint) const;
    // Where a world point lands: x, y in viewport units, z its distance in front (metres).
    Vec3 WorldToViewportPoint(const Vec3& world) const;

    // The main camera of the live scenes, or null when none is active. Looks at the
    // cameras only (the enabled ones of an engine are listed with it), not at every
    // object of the world. Cameras with a targetTexture never count.
    static Camera* Main(const World& world);
    // The active, enabled cameras of the live scenes of `world` that draw into a
    // targetTexture, in the order they were enabled, into `out` (cleared first).
    static void Targets(const World& world, std::vector<Camera*>& out);

    Camera() = default;
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Enabled;                // the enabled cameras of one engine
    Enabled* listedIn_ = nullptr;  // the list this camera is on while enabled

    Vec2 viewSize_{0.0f};  // see viewSize(); (0, 0) until drawn
};

}  // namespace engine
