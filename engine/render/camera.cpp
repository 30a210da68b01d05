#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/window_fit.h"

namespace engine {

void Camera::SetViewSize(Vec2 pixels) {
    if (pixels.x >= 1.0f && pixels.y >= 1.0f)
        viewSize_ = pixels;
}

Vec2 Camera::viewSize() const {
    return viewSize_.x >= 1.0f ? viewSize_ : DesignScreen::Of(engine()).WindowSize();
}

float Camera::verticalFieldOfView() const {
    constexpr float kWide = 16.0f / 9.0f;
    const float a = aspect();
    if (!(a < kWide))
        return fieldOfView;
    // Half-width of the wide view, at unit distance, kept on a narrower view.
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * kWide;
    const float opened = glm::degrees(2.0f * std::atan(halfWidth / a));
    return std::max(fieldOfView, std::min(opened, kMaxVerticalFieldOfView));
}

float Camera::lensShift() const {
    return aspect() < 1.0f ? std::clamp(portraitLensShift, -0.5f, 0.5f) : 0.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Mat4 world =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(verticalFieldOfView()), aspect(), nearPlane, farPlane);
    // Clip y gains shift * w: every point moves up by the shift in normalised units.
    projection[2][1] += lensShift();
    return projection;
}

Ray Camera::ViewportPointToRay(Vec2 viewportPoint) const {
    const float t = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
    const Vec3 local((viewportPoint.x * 2.0f - 1.0f) * t * aspect(),
                     (viewportPoint.y * 2.0f - 1.0f - lensShift()) * t, 1.0f);
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

Ray Camera::ScreenPointToRay(Vec2 designPoint) const {
    const Vec2 view = viewSize();
    const Vec2 px = WindowFit(view).ToWindow(designPoint);
    return ViewportPointToRay({px.x / view.x, 1.0f - px.y / view.y});
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
    const Vec3 local = Vec3(ViewMatrix() * Vec4(world, 1.0f));
    if (std::abs(clip.w) < 1e-6f)
        return {0.5f, 0.5f, local.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, local.z};
}

// The cameras of one engine between their OnEnable and OnDisable, in that order.
struct Camera::Enabled {
    std::vector<Camera*> cameras;
};

void Camera::OnEnable() {
    if (listedIn_)
        return;
    listedIn_ = &engine().Service<Enabled>();
    listedIn_->cameras.push_back(this);
}

void Camera::OnDisable() {
    if (listedIn_)
        std::erase(listedIn_->cameras, this);
    listedIn_ = nullptr;
}

Camera::~Camera() {
    // A camera goes with its object, before the engine's services.
    if (listedIn_)
        std::erase(listedIn_->cameras, this);
}

namespace {

// Whether `c` (a camera of the world's engine) is drawn this frame.
bool Live(const Camera* c) {
    const GameObject& obj = c->gameObject();
    return c->enabled() && obj.activeInHierarchy() && !obj.isPendingDestroy() &&
           obj.scene().live();
}

}  // namespace

void Camera::Targets(const World& world, std::vector<Camera*>& out) {
    out.clear();
    if (const Enabled* listed = world.engine().Find<Enabled>())
        for (Camera* c : listed->cameras)
            if (c->targetTexture && Live(c))
                out.push_back(c);
}

Camera* Camera::Main(const World& world) {
    const Enabled* listed = world.engine().Find<Enabled>();
    if (!listed)
        return nullptr;
    const std::vector<Camera*>& all = listed->cameras;
    const auto counts = [](const Camera* c) { return !c->targetTexture && Live(c); };
    Camera* best = nullptr;
    int atBest = 0;
    for (Camera* c : all) {
        if (!counts(c))
            continue;
        if (!best || c->depth > best->depth) {
            best = c;
            atBest = 1;
        } else if (c->depth == best->depth) {
            ++atBest;
        }
    }
    if (atBest <= 1)
        return best;
    // Cameras of equal depth: the first in the world's order wins, as the world lists
    // its objects (and each object its components).
    for (const auto& obj : world.objects())
        for (const auto& component : obj->components())
            for (Camera* c : all)
                if (c == component.get() && counts(c) && c->depth == best->depth)
                    return c;
    return best;
}

}  // namespace engine
