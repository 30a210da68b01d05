/*
 * Answers named axis and button queries from two sources. Finger, mouse, wheel and key state is
 * read straight from Input at each call, while the extra mouse buttons and fed movement are held
 * here and switch over in BeginFrame. Install ties the two together, and Input must outlive this
 * object because only a reference to it is kept.
 */
#include "engine/input/axes.h"

#include <memory>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
constexpr std::string_view kScroll = "Mouse ScrollWheel";
constexpr std::string_view kFire1 = "Fire1";

void CheckButton(std::string_view name) {
    SPOTON_ASSERT(name == kFire1, "unknown button name (the buttons are: Fire1)");
}

}  // namespace

Axes::Axes(const Input& input) : input_(input) {}

Axes& Axes::Install(Engine& engine) {
    const Input* input = engine.Find<Input>();
    SPOTON_ASSERT(input != nullptr, "install the Input service before the axes");
    SPOTON_ASSERT(engine.Find<Axes>() == nullptr, "the axes are installed once");
    Axes& axes = engine.Provide<Axes>(std::make_unique<Axes>(*input));
    engine.AddModule(axes);
    return axes;
}

// Keeps just the latest state per button, with no queue as in Input: a press and release fed
// before the same BeginFrame leave the button up for that frame.
void Axes::SetMouseButton(MouseButton button, bool down) {
    if (button == MouseButton::Secondary)
        secondaryFed_ = down;
    else if (button == MouseButton::Middle)
        middleFed_ = down;
}

void Axes::AddPointerMovement(Vec2 designPx) {
    pendingMovement_ += designPx;
}

void Axes::BeginFrame() {
    secondaryHeld_ = secondaryFed_;
    middleHeld_ = middleFed_;
    // Moving the sum over and clearing it makes each fed drag count for one frame: (4, 0) and (6,
    // 0) fed together read as Mouse X 1 in the next frame and add nothing after it.
    frameMovement_ = pendingMovement_;
    pendingMovement_ = Vec2(0.0f);
}

Vec2 Axes::pointerMovement() const {
    const auto& fingers = input_.touches();
    // front() is the finger that has been down longest, including one lifted this frame. When it
    // goes, the next finger takes over with its own delta, so the movement does not jump although
    // the position does.
    const Vec2 real = fingers.empty() ? input_.pointerDelta() : fingers.front().delta;
    return real + frameMovement_;
}

Vec2 Axes::pointerPosition() const {
    const auto& fingers = input_.touches();
    return fingers.empty() ? input_.pointerPosition() : fingers.front().position;
}

const std::vector<Touch>& Axes::touches() const {
    return input_.touches();
}

float Axes::Axis(std::string_view name) const {
    if (name == kMouseX)
        return pointerMovement().x * kPointerAxisPerPixel;
    if (name == kMouseY)
        return -pointerMovement().y * kPointerAxisPerPixel;
    // The wheel is the one name left, so anything else is a caller's mistake.
    SPOTON_ASSERT(name == kScroll,
                  "unknown axis name (the axes are: Mouse X, Mouse Y, Mouse ScrollWheel)");
    return input_.scrollDelta().y * kScrollAxisPerNotch;
}

bool Axes::ButtonHeld(std::string_view name) const {
    CheckButton(name);
    return input_.GetPointer();
}

bool Axes::ButtonDown(std::string_view name) const {
    CheckButton(name);
    return input_.GetPointerDown();
}

bool Axes::KeyHeld(std::string_view key) const {
    return input_.GetKey(key);
}

bool Axes::MouseButtonHeld(MouseButton button) const {
    switch (button) {
        case MouseButton::Primary:
            return input_.GetPointer();
        case MouseButton::Secondary:
            return secondaryHeld_;
        case MouseButton::Middle:
            return middleHeld_;
    }
    return false;
}

}  // namespace engine
