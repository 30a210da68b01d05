#pragma once
// Makes the levels' looks ahead of use, one slice per frame (OnUpdate) until all are
// made, then disables itself: the ground and wall textures, the scenery's palette, the
// icons, the driving screen's pictures, then each level's scenery and parked-car meshes. The splash
// puts it on "Initilizer" beside the sound prebuild, so the first build of any level after the
// splash finds them made.

#include <cstddef>

#include "engine/core/component.h"

namespace content {

class LookPrebuilder : public engine::Component {
  public:
    void OnUpdate() override;
    // Makes the next piece; false when everything is made.
    bool Step();

  private:
    std::size_t next_ =
        0;  // the next piece: surfaces, the palette, the icons, the pictures, levels
};

}  // namespace content
