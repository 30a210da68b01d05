#pragma once
// A slope up onto a raised deck. The component sits on the ramp's object, which stands at
// the middle of the ramp's foot facing the way up; its drawn and solid slope is the child
// object named "RampSlope" + index. It carries data only: the driving scene needs nothing
// of it, the autopilot reads it to find its way up (level_map.h).

#include "engine/core/component.h"

namespace game {

class Ramp : public engine::Component {
  public:
    float width = 3.5f;    // metres across
    float length = 16.0f;  // metres in plan, foot to top
    float rise = 2.5f;     // metres climbed
};

}  // namespace game
