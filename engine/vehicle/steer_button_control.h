#pragma once
// An on-screen steer-left or steer-right button: full lock
// that way while a finger (or the mouse button) is down on its rect; both held cancel
// out. See on_screen_control.h.

#include "engine/vehicle/on_screen_control.h"

namespace engine {

class SteerButtonControl : public OnScreenControl {
  public:
    enum class Side { Left, Right };

    SteerButtonControl() = default;
    explicit SteerButtonControl(Side side) : side(side) {}

    // Which way it steers. Default Left.
    Side side = Side::Left;

    // Held this frame (as of the last refresh).
    bool held() const { return held_; }

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    bool held_ = false;  // see held()
};

}  // namespace engine
