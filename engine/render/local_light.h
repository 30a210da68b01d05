#pragma once
// A lamp that lights what is near it: a street light (a point light, shining all round)
// or a car's headlight (a spot light, a cone along `direction`). It sits at its object's
// position and turns with it. Local lights cast no shadows. The renderer lights every
// pixel with at most Renderer::kMaxLocalLights of them a frame: when more are on, the
// ones nearest the camera.
//
//   auto& beam = headlamp.AddComponent<engine::LocalLight>();
//   beam.shape = engine::LocalLight::Shape::Spot;
//   beam.state = [car] { return car && car->lowBeamHeadLights(); };

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LocalLight : public Component {
  public:
    enum class Shape { Point, Spot };
    Shape shape = Shape::Point;
    // Colour of the light (display colour, alpha unused). Default warm white (1, 0.86, 0.62).
    Color color{1.0f, 0.86f, 0.62f, 1.0f};
    // Brightness: the linear light on a surface facing the lamp 1 m away. Default 6.
    float intensity = 6.0f;
    // Metres: nothing further than this is lit (the light fades smoothly to it). Default 10.
    float range = 10.0f;
    // Spot: the way the cone points, in the object's frame (need not be unit). Default +Z.
    Vec3 direction{0.0f, 0.0f, 1.0f};
    // Spot: the cone's half angle, degrees, and how much of it fades softly towards the
    // edge (0: a hard edge .. 1: soft from the axis). Defaults 30 and 0.35.
    float spotDegrees = 30.0f;
    float spotSoftness = 0.35f;
    // Lit while it answers true; empty: always lit (while the component is enabled and its
    // object active).
    std::function<bool()> state;

    // Whether the light shines this frame.
    bool lit() const { return enabled() && (!state || state()); }
    // World position and (for a spot) unit world direction.
    Vec3 worldPosition() const;
    Vec3 worldDirection() const;
};

}  // namespace engine
