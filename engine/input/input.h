#pragma once
// The player's input for one frame: keyboard keys by name, the pointer (mouse or first
// finger), touches, the device's accelerometer and the console's drive axes.
//
// Two sides:
//   - the app feeds events between frames: Press / Release (SDL key events and the
//     console's `key KEY down|up`), SetPointerPosition / SetPointerButton / AddScroll
//     (mouse), TouchDown / TouchMove / TouchUp (fingers), SetAcceleration (sensor),
//     SetDriveAxes (the console's `drive T S`) and SetPadDrive (a game controller's stick
//     and triggers). Feeding never changes what the current frame reads.
//   - components read the frame's state: GetKey / GetKeyDown / GetKeyUp, the pointer,
//     touches() and contacts(), acceleration(), driveThrottle() / driveSteer(),
//     padThrottle() / padBrake() / padSteer().
//
// BeginFrame (an EngineModule hook, before any component runs) latches every event fed
// since the last frame, in the order fed, so a frame reads the same values from its first
// callback to its last, and a run fed the same events frame by frame reads the same
// values. Each key, the pointer button and each finger change state at most once per
// frame: a key pressed and released between two frames is held for one frame and
// released in the next (a tap is never lost). Such a second change, and every event fed
// after it, waits for the next frame, still in the order fed.
//
// Key names are SDL's key names in lower case: "up" "down" "left" "right", "a".."z",
// "0".."9", "space", "return", "escape", "tab", "backspace", "left shift", "right shift",
// "left ctrl", "right ctrl", "left alt", "right alt". Feeding accepts any letter case.
//
// Coordinates are design px: the design screen (design_screen.h), (0, 0) top-left, y down (the
// app maps window pixels with WindowFit before feeding).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/input/touch.h"

namespace engine {

class Engine;

class Input : public EngineModule {
  public:
    // Id of the mouse's primary button in contacts().
    static constexpr int kMouseId = -1;

    Input();

    // Provides a new Input service to `engine` and adds it as a module. Call once, before
    // the first frame and before any module that reads input is added.
    static Input& Install(Engine& engine);

    // Whether `name` (any letter case) is a key name this service knows.
    static bool IsKeyName(std::string_view name);

    // --- feeding, between frames (takes effect at the next BeginFrame)

    // A key went down / up. Unknown names are logged and ignored (false). Pressing a key
    // that is already held, or releasing one that is not, changes nothing.
    bool Press(std::string_view key);
    bool Release(std::string_view key);
    // Lets go of every key, the pointer button and every finger (the window lost focus).
    void ReleaseAll();

    // The mouse moved to `designPx`.
    void SetPointerPosition(Vec2 designPx);
    // The mouse's primary (left) button went down / up, at the last pointer position.
    void SetPointerButton(bool down);
    // Wheel movement in notches: +y away from the player (scroll up), +x to the right.
    void AddScroll(Vec2 notches);

    // Fingers, by the platform's finger id (>= 0). A TouchDown of a finger that is down
    // moves it; TouchMove / TouchUp of an unknown finger are ignored.
    void TouchDown(int id, Vec2 designPx);
    void TouchMove(int id, Vec2 designPx);
    void TouchUp(int id, Vec2 designPx);

    // The device's acceleration including gravity, in m/s² in the screen's frame (+x to
    // the screen's right, +y to its top, +z out of the screen towards the player); a phone
    // held upright and still reads about (0, -9.81, 0). Fed by the app where SDL reports an
    // accelerometer. ClearAcceleration: the device has none (the default).
    void SetAcceleration(Vec3 metresPerSecond2);
    void ClearAcceleration();

    // The console's `drive T S`: hold throttle T (> 0 the gas pedal, < 0 the brake
    // pedal) and steering S (−1 full left .. +1 full right), each clamped to −1..1, until
    // the next call. SetDriveAxes(0, 0) lets go. The vehicle reads these exactly as it
    // reads the arrow keys.
    void SetDriveAxes(float throttle, float steer);
    // The game controllers' driving axes: throttle and brake 0..1 (the triggers), steer
    // −1 full left .. +1 full right (the left stick, dead zone already applied; see
    // gamepad.h), each clamped, NaN counting as 0, held until the next call.
    // SetPadDrive(0, 0, 0) lets go. The vehicle merges them with the keys.
    void SetPadDrive(float throttle, float brake, float steer);

    // --- the frame's state (latched at BeginFrame)

    // Held during this frame.
    bool GetKey(std::string_view key) const;
    // Went down / up at the start of this frame.
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // Mouse position, design px. Default (960, 540), the screen's centre, until fed.
    Vec2 pointerPosition() const { return pointer_; }
    // How far the mouse moved since the last frame, design px.
    Vec2 pointerDelta() const { return pointerDelta_; }
    // Primary button held / went down / went up this frame.
    bool GetPointer() const { return button_.held; }
    bool GetPointerDown() const { return button_.down; }
    bool GetPointerUp() const { return button_.up; }
    // Wheel notches since the last frame (see AddScroll).
    Vec2 scrollDelta() const { return scroll_; }

    // Fingers down this frame, and those lifted this frame (phase Ended), in the order
    // they went down.
    const std::vector<Touch>& touches() const { return touches_; }
    // touches() plus the mouse's primary button as a contact with id kMouseId while it
    // is held (and in the frame it goes up). On-screen controls hit-test these, so a
    // gas pedal and a steering wheel can be held by two thumbs at once.
    const std::vector<Touch>& contacts() const { return contacts_; }
    // The contact with `id` this frame, or null.
    const Touch* FindContact(int id) const;

    // Acceleration of this frame (see SetAcceleration), when the device has a sensor.
    std::optional<Vec3> acceleration() const { return acceleration_; }

    // The drive axes of this frame, each −1..1 (0 when let go).
    float driveThrottle() const { return driveThrottle_; }
    float driveSteer() const { return driveSteer_; }
    // The game controllers' axes of this frame (see SetPadDrive).
    float padThrottle() const { return padThrottle_; }
    float padBrake() const { return padBrake_; }
    float padSteer() const { return padSteer_; }

    // --- EngineModule
    void BeginFrame() override;

  private:
    enum class EventType : uint8_t {
        KeyPress,
        KeyRelease,
        PointerMove,
        PointerButton,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        Acceleration,
        NoAcceleration,
        Drive,
        Pad,
    };
    struct Event {
        EventType type;
        int key = -1;       // key index or finger id; −1 when neither
        bool down = false;  // PointerButton: pressed
        Vec3 value{0.0f};   // position (design px), scroll, acceleration, drive or pad axes
    };
    struct ButtonState {
        bool held = false;  // held this frame
        bool down = false;  // went down at the start of this frame
        bool up = false;    // went up at the start of this frame
    };

    static int KeyIndex(std::string_view name);
    int CheckedKeyIndex(std::string_view name) const;
    void Feed(const Event& e) { pending_.push_back(e); }
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const Event& e);
    void LatchContacts();

    // Letters, digits, then the named keys (see KeyIndex).
    static constexpr int kKeyCount = 26 + 10 + 15;
    std::array<ButtonState, kKeyCount> keys_{};  // this frame's state of every key
    std::array<bool, kKeyCount> keyChanged_{};   // changed state this frame
    ButtonState button_;                         // the mouse's primary button
    bool buttonChanged_ = false;                 // it changed state this frame
    Vec2 pointer_{960.0f, 540.0f};               // see pointerPosition(), design px
    Vec2 framePointerStart_{960.0f, 540.0f};     // pointer_ at the start of the frame
    Vec2 pointerDelta_{0.0f};                    // see pointerDelta(), design px
    Vec2 scroll_{0.0f};                          // see scrollDelta(), notches
    std::vector<Touch> touches_;                 // see touches()
    std::vector<int> touchChanged_;              // finger ids that went down or up this frame
    std::vector<Touch> contacts_;                // see contacts()
    std::optional<Vec3> acceleration_;           // see acceleration(), m/s²; none by default
    float driveThrottle_ = 0.0f;                 // see driveThrottle(), −1..1
    float driveSteer_ = 0.0f;                    // see driveSteer(), −1..1
    float padThrottle_ = 0.0f;                   // see padThrottle(), 0..1
    float padBrake_ = 0.0f;                      // see padBrake(), 0..1
    float padSteer_ = 0.0f;                      // see padSteer(), −1..1
    std::vector<Event> pending_;                 // fed since the last latch, in order
};

}  // namespace engine
