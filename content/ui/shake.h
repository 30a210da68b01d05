#pragma once
// Shakes its object sideways for a moment, the way a locked door rattles: the answer to a
// press that did nothing (a locked level, too few coins). Runs on the real clock, so it
// looks the same at any time scale, and puts the rect back where it was at the end.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace content::ui {

class Shake : public engine::Component {
  public:
    float amplitude = 16.0f;  // design px either side. Default 16.
    float duration = 0.4f;    // real s. Default 0.4.
    float frequency = 7.0f;   // swings per second. Default 7.

    // Starts (or restarts) the shake.
    void Begin();
    bool shaking() const { return elapsed_ >= 0.0f; }
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Stop();
    float elapsed_ = -1.0f;  // real s since Begin; < 0: still
    engine::Vec2 rest_{};    // the rect's position at rest
};

}  // namespace content::ui
