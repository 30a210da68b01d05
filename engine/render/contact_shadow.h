#pragma once
// A soft dark patch on the ground under an object (a car): the shade of the body and the
// wheels close to the ground that the sun's shadow map is too coarse to show, so the car
// sits on the ground instead of hovering over it. It follows its object; the patch lies
// in the object's horizontal plane at `centre` and darkens what is drawn there.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ContactShadow : public Component {
  public:
    // Centre of the patch in the object's frame, metres: its height is where the ground
    // is under the object. Default the object's origin.
    Vec3 centre{0.0f};
    // Footprint across (x) and along (y: the object's Z), metres, edge to edge of the
    // fade. Default 2 × 4.
    Vec2 size{2.0f, 4.0f};
    // Width of the fade at the edge, metres. Default 0.6.
    float softness = 0.6f;
    // How dark the middle is, 0 (none) .. 1 (black). Default 0.55.
    float strength = 0.55f;
};

}  // namespace engine
