/*
 * Queues the input events fed between frames and turns them into one fixed state per frame. The
 * feeding methods check or clamp their arguments and append to pending_; BeginFrame resets the
 * per-frame flags, replays the queue through Apply until an event has to wait, then works out
 * movement and the contact list. The getters only read that result. Keys are stored by index, and
 * KeyIndex is the single place where a name becomes one.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Named keys after the 26 letters and 10 digits, in key-index order.
constexpr std::array<std::string_view, 15> kNamedKeys = {
    "up",          "down",      "left",       "right",     "space",
    "return",      "escape",    "tab",        "backspace", "left shift",
    "right shift", "left ctrl", "right ctrl", "left alt",  "right alt",
};

}  // namespace

Input::Input() = default;

Input& Input::Install(Engine& engine) {
    Input& input = engine.Provide<Input>(std::make_unique<Input>());
    engine.AddModule(input);
    return input;
}

// Letters map to 0..25, digits to 26..35 and the named keys to 36..50, so "7" is 33 and "left" is
// 38. The result indexes keys_, so kKeyCount must grow with kNamedKeys. Returns -1 for an unknown
// name.
int Input::KeyIndex(std::string_view name) {
    constexpr std::size_t kLongest = 16;
    // Rejecting long names first keeps the copy below inside the buffer; a new named key must fit
    // in kLongest characters.
    if (name.empty() || name.size() > kLongest)
        return -1;
    char lower[kLongest];
    // tolower is undefined for negative values other than EOF, hence the cast.
    for (std::size_t i = 0; i < name.size(); ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    const std::string_view key(lower, name.size());
    if (key.size() == 1) {
        if (key[0] >= 'a' && key[0] <= 'z')
            return key[0] - 'a';
        if (key[0] >= '0' && key[0] <= '9')
            return 26 + (key[0] - '0');
        return -1;
    }
    for (std::size_t i = 0; i < kNamedKeys.size(); ++i)
        if (kNamedKeys[i] == key)
            return 36 + int(i);
    return -1;
}

bool Input::IsKeyName(std::string_view name) {
    return KeyIndex(name) >= 0;
}

// Feeding an unknown name only warns, but asking for one is a programmer error, since the index
// goes straight into keys_.
int Input::CheckedKeyIndex(std::string_view name) const {
    const int k = KeyIndex(name);
    SPOTON_ASSERT(k >= 0, "asked for a key name that Input does not know");
    return k;
}

bool Input::Press(std::string_view key) {
    const int k = KeyIndex(key);
    if (k < 0) {
        Log::Warning("input: unknown key \"" + std::string(key) + "\" ignored");
        return false;
    }
    Feed({EventType::KeyPress, k});
    return true;
}

bool Input::Release(std::string_view key) {
    const int k = KeyIndex(key);
    if (k < 0) {
        Log::Warning("input: unknown key \"" + std::string(key) + "\" ignored");
        return false;
    }
    Feed({EventType::KeyRelease, k});
    return true;
}

// Feeds ordinary release events instead of clearing the state, so the game still sees each held
// key, button or finger go up. Releases of things already up change nothing in Apply.
void Input::ReleaseAll() {
    for (int k = 0; k < kKeyCount; ++k)
        Feed({EventType::KeyRelease, k});
    Feed({EventType::PointerButton, -1, false});
    std::vector<int> fingers;
    for (const Touch& t : touches_)
        fingers.push_back(t.id);
    // A finger whose TouchDown is still queued is not in touches_ yet; without its own TouchUp it
    // would stay down after the queue is applied.
    for (const Event& e : pending_)
        if (e.type == EventType::TouchDown)
            fingers.push_back(e.key);
    std::sort(fingers.begin(), fingers.end());
    // A finger can be in both touches_ and the queue, and needs one lift.
    fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
    for (int id : fingers) {
        // Lifted where it was last seen.
        Vec3 at(0.0f);
        for (const Touch& t : touches_)
            if (t.id == id)
                at = Vec3(t.position, 0.0f);
        // Runs after the search of touches_ and in queue order, so the newest queued position wins
        // over the latched one.
        for (const Event& e : pending_)
            if ((e.type == EventType::TouchDown || e.type == EventType::TouchMove) && e.key == id)
                at = e.value;
        Feed({EventType::TouchUp, id, false, at});
    }
}

void Input::SetPointerPosition(Vec2 designPx) {
    Feed({EventType::PointerMove, -1, false, Vec3(designPx, 0.0f)});
}

void Input::SetPointerButton(bool down) {
    Feed({EventType::PointerButton, -1, down});
}

void Input::AddScroll(Vec2 notches) {
    Feed({EventType::Scroll, -1, false, Vec3(notches, 0.0f)});
}

void Input::TouchDown(int id, Vec2 designPx) {
    // Negative ids would clash with kMouseId (-1) in contacts().
    SPOTON_ASSERT(id >= 0, "finger ids are not negative");
    Feed({EventType::TouchDown, id, true, Vec3(designPx, 0.0f)});
}

void Input::TouchMove(int id, Vec2 designPx) {
    Feed({EventType::TouchMove, id, true, Vec3(designPx, 0.0f)});
}

void Input::TouchUp(int id, Vec2 designPx) {
    Feed({EventType::TouchUp, id, false, Vec3(designPx, 0.0f)});
}

void Input::SetAcceleration(Vec3 metresPerSecond2) {
    Feed({EventType::Acceleration, -1, false, metresPerSecond2});
}

void Input::ClearAcceleration() {
    Feed({EventType::NoAcceleration});
}

// The two values travel in the event's x and y; Apply unpacks them in the same order.
void Input::SetDriveAxes(float throttle, float steer) {
    // NaN (a malformed console number) counts as let go.
    const auto clamp = [](float v) { return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    Feed({EventType::Drive, -1, false, Vec3(clamp(throttle), clamp(steer), 0.0f)});
}

void Input::SetPadDrive(float throttle, float brake, float steer) {
    // NaN is the one value that differs from itself, and std::clamp would let it through. The
    // pedals have a lower limit of 0, steering -1.
    const auto fix = [](float v, float lo) { return v == v ? std::clamp(v, lo, 1.0f) : 0.0f; };
    Feed({EventType::Pad, -1, false,
          Vec3(fix(throttle, 0.0f), fix(brake, 0.0f), fix(steer, -1.0f))});
}

bool Input::GetKey(std::string_view key) const {
    return keys_[std::size_t(CheckedKeyIndex(key))].held;
}

bool Input::GetKeyDown(std::string_view key) const {
    return keys_[std::size_t(CheckedKeyIndex(key))].down;
}

bool Input::GetKeyUp(std::string_view key) const {
    return keys_[std::size_t(CheckedKeyIndex(key))].up;
}

// The pointer refers into contacts_, which the next BeginFrame rebuilds, so it must not be kept
// across frames.
const Touch* Input::FindContact(int id) const {
    for (const Touch& t : contacts_)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Returns false only for a second change of the same key, button or finger in one frame, and
// before touching any state, so the event can be applied unchanged in the next frame.
bool Input::Apply(const Event& e) {
    const auto findTouch = [this](int id) -> Touch* {
        for (Touch& t : touches_)
            if (t.id == id)
                return &t;
        return nullptr;
    };
    const auto touchChanged = [this](int id) {
        return std::find(touchChanged_.begin(), touchChanged_.end(), id) != touchChanged_.end();
    };
    switch (e.type) {
        case EventType::KeyPress:
        case EventType::KeyRelease: {
            const std::size_t k = std::size_t(e.key);
            const bool press = e.type == EventType::KeyPress;
            ButtonState& s = keys_[k];
            // Tested before keyChanged_, so an event that changes nothing never holds up the
            // queue.
            if (s.held == press)
                return true;  // repeat, or release of a key that is up
            // Press and release fed together: this frame applies the press (held and down), the
            // release waits here, and the next frame reads up.
            if (keyChanged_[k])
                return false;
            keyChanged_[k] = true;
            s.held = press;
            (press ? s.down : s.up) = true;
            return true;
        }
        case EventType::PointerMove:
            pointer_ = Vec2(e.value);
            return true;
        case EventType::PointerButton:
            if (button_.held == e.down)
                return true;
            if (buttonChanged_)
                return false;
            buttonChanged_ = true;
            button_.held = e.down;
            (e.down ? button_.down : button_.up) = true;
            return true;
        // Wheel steps add up within a frame, whereas positions, acceleration and drive axes keep
        // the last value fed.
        case EventType::Scroll:
            scroll_ += Vec2(e.value);
            return true;
        case EventType::TouchDown: {
            // A finger that ended this frame does not count as down. Its new TouchDown is stopped
            // by touchChanged below and waits until BeginFrame has dropped the old entry, so
            // touches_ never holds an id twice.
            if (Touch* t = findTouch(e.key); t && t->phase != TouchPhase::Ended) {
                t->position = Vec2(e.value);
                return true;
            }
            if (touchChanged(e.key))
                return false;
            touchChanged_.push_back(e.key);
            Touch t;
            t.id = e.key;
            t.position = Vec2(e.value);
            t.delta = t.position;  // start of the frame; turned into the delta after latching
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            return true;
        }
        case EventType::TouchMove:
            // Only the position changes here; BeginFrame derives delta and phase once all moves
            // are in.
            if (Touch* t = findTouch(e.key); t && t->phase != TouchPhase::Ended)
                t->position = Vec2(e.value);
            return true;
        case EventType::TouchUp: {
            Touch* t = findTouch(e.key);
            if (!t || t->phase == TouchPhase::Ended)
                return true;
            if (touchChanged(e.key))
                return false;
            touchChanged_.push_back(e.key);
            t->position = Vec2(e.value);
            t->phase = TouchPhase::Ended;
            return true;
        }
        case EventType::Acceleration:
            acceleration_ = e.value;
            return true;
        case EventType::NoAcceleration:
            acceleration_.reset();
            return true;
        case EventType::Drive:
            driveThrottle_ = e.value.x;
            driveSteer_ = e.value.y;
            return true;
        case EventType::Pad:
            padThrottle_ = e.value.x;
            padBrake_ = e.value.y;
            padSteer_ = e.value.z;
            return true;
    }
    return true;
}

void Input::BeginFrame() {
    for (ButtonState& s : keys_)
        s.down = s.up = false;
    keyChanged_.fill(false);
    button_.down = button_.up = false;
    buttonChanged_ = false;
    scroll_ = Vec2(0.0f);
    framePointerStart_ = pointer_;
    // Lifted fingers were readable for one whole frame and go now, before new events are applied.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = t.position;  // start of the frame, see below
    }
    touchChanged_.clear();

    std::size_t applied = 0;
    // Stops at the first event that must wait and leaves everything behind it queued, even
    // unrelated events. After "a" down, "a" up and a mouse move, the move also arrives one frame
    // later, which keeps the order fed.
    while (applied < pending_.size() && Apply(pending_[applied]))
        ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(applied));

    pointerDelta_ = pointer_ - framePointerStart_;
    for (Touch& t : touches_) {
        const Vec2 start = t.delta;
        // A new finger reports no movement, even if it moved before the latch. Otherwise 100 to
        // 110 gives 10, whatever the number of moves between.
        t.delta = t.phase == TouchPhase::Began ? Vec2(0.0f) : t.position - start;
        // Began and Ended keep their phase; a lifted finger can still carry a last delta.
        if (t.phase == TouchPhase::Stationary && t.delta != Vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
    // Must come last, because it copies the finished deltas and phases.
    LatchContacts();
}

void Input::LatchContacts() {
    contacts_ = touches_;
    // In the frame of release held is already false, so up has to be tested as well for the
    // contact to show its end.
    if (!button_.held && !button_.up)
        return;
    Touch mouse;
    mouse.id = kMouseId;
    // pointer_ includes every move applied this frame, so a move fed after the press also shifts
    // where the contact begins.
    mouse.position = pointer_;
    if (button_.down) {
        mouse.phase = TouchPhase::Began;
    } else {
        mouse.delta = pointerDelta_;
        if (button_.up)
            mouse.phase = TouchPhase::Ended;
        else
            mouse.phase = pointerDelta_ != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    contacts_.push_back(mouse);
}

}  // namespace engine
