#pragma once
// An on-screen steering wheel. A finger (or the mouse
// button) that goes down on its rect grabs it; dragging round the rect's centre turns it
// by the angle swept (clockwise on screen turns right), up to ±maxWheelAngle. The grab
// holds wherever the finger goes until it lifts; then the wheel turns back to the centre
// at returnSpeed. Steering asked for: wheelAngle / maxWheelAngle.
//
// Drawing: it sets its own transform's local rotation to −shownAngle degrees about Z
// (a UI object's positive Z rotation is counter-clockwise on screen), so an image drawn
// with the object's rotation turns with the finger. While no finger holds it and it has
// turned back to the centre, the picture shows how the active player vehicle is steered
// by other means (the keys, a game controller, the console): its wheels' steering
// (VehicleController::steerInput) times maxWheelAngle. That turn is only drawn; the
// wheel itself asks for nothing then.

#include "engine/core/math.h"
#include "engine/vehicle/on_screen_control.h"

namespace engine {

class SteeringWheelControl : public OnScreenControl {
  public:
    // Largest turn of the wheel either way, degrees (> 0); full steering lock there.
    // Default 450.
    float maxWheelAngle = 450.0f;
    // Speed at which the released wheel turns back to the centre, degrees per second of
    // scaled time. Default 720.
    float returnSpeed = 720.0f;
    // Within this fraction of the rect's smaller half-size around the centre a drag turns
    // nothing (the angle of a point near the centre is meaningless). Default 0.15.
    float centreDeadRadius = 0.15f;

    // Turn of the wheel, degrees; > 0 clockwise on screen (right). Default 0.
    float wheelAngle() const { return wheelAngle_; }
    // Turn of the picture, degrees; > 0 clockwise (see the top).
    float shownAngle() const { return shownAngle_; }
    // Whether a finger or the mouse holds it.
    bool grabbed() const { return grabbed_; }

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    // Angle of `point` about the centre, degrees, clockwise on screen; nothing near the
    // centre.
    bool PointerAngle(Vec2 point, float& degrees) const;
    void ApplyRotation();

    float wheelAngle_ = 0.0f;  // see wheelAngle()
    float shownAngle_ = 0.0f;  // see shownAngle()
    bool grabbed_ = false;     // see grabbed()
    int contactId_ = 0;        // the grabbing contact's id while grabbed
    bool hasAngle_ = false;    // lastAngle_ holds a valid pointer angle
    float lastAngle_ = 0.0f;   // the grabbing contact's angle in the last refresh, degrees
};

}  // namespace engine
