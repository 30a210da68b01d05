#pragma once
// Makes every vehicle's meshes and the shapes of its hulls ahead of use, a step per frame
// (OnUpdate: a vehicle's meshes, or its hulls), then disables itself. The splash puts it on
// "Initilizer" beside the sound prebuild, so the garage and the driving scene find the
// bodies, rims, tyres and colliders' shapes made and build within a frame; on a slow device
// whatever the splash's 3 s did not finish goes on through the garage's frames (and a vehicle built
// before its turn is made at once, the same).

#include <cstddef>

#include "engine/core/component.h"

namespace content {

class VehicleLookPrebuilder : public engine::Component {
  public:
    void OnUpdate() override;

  private:
    std::size_t next_ = 0;  // the vehicle index prepared next
    bool started_ = false;  // past its first frame
};

}  // namespace content
