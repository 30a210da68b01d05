// The engine's pointer for the cameras: the named axes and buttons, and presses, drags
// and releases on an object's collider cast from the main camera.
#include <string>
#include <vector>

#include "camera_fixture.h"
#include "engine/pointer/pointer_drag_handler.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Records what the pointer told its object.
struct DragSpy : engine::Component, engine::PointerDragHandler {
    // Calls are kept in the order they arrive, so one comparison checks kind, order and number
    // together.
    std::vector<std::string> heard;
    void OnPointerDrag(Vec2 d) override {
        // Cutting the values to whole numbers gives text that can be compared exactly. The tests
        // therefore move by whole pixels.
        heard.push_back("drag " + std::to_string(int(d.x)) + " " + std::to_string(int(d.y)));
    }
    void OnPointerUp() override { heard.push_back("up"); }
};

// The knob and its spy are made by the member initialisers, before the constructor body adds the
// main camera that presses are cast from. Both exist before the first tick.
class Pointer : public spoton_test::CameraFixture {
  protected:
    Pointer() { Object("MainCamera").AddComponent<engine::Camera>(); }
    // A knob 5 m straight ahead: the screen's centre is on it.
    engine::GameObject& knob = Box("Knob", {0, 0, 5});
    DragSpy& spy = knob.AddComponent<DragSpy>();

    void Press(Vec2 at) {
        input->SetPointerPosition(at);
        input->SetPointerButton(true);
        // One frame takes in the press. It reports no drag by itself; drags begin with the frame
        // after.
        e.Tick();
    }
    void Release() {
        input->SetPointerButton(false);
        e.Tick();
    }
};

TEST_F(Pointer, AxesReadPointerMovementAndTheWheelInAxisUnits) {
    struct Case {
        Vec2 move;      // design px this frame
        float notches;  // wheel
        float x, y, scroll;
        const char* why;
    };
    // Pixels and wheel notches are both divided by 10, and the vertical sign is flipped: a move of
    // -25, -5 reads as -2.5, +0.5.
    const Case cases[] = {
        {{10, 0}, 0, 1.0f, 0.0f, 0.0f, "10 px right: +1"},
        {{0, 10}, 0, 0.0f, -1.0f, 0.0f, "10 px down the screen: -1 (up is +)"},
        {{-25, -5}, 0, -2.5f, 0.5f, 0.0f, "left and up"},
        {{0, 0}, 3, 0.0f, 0.0f, 0.3f, "three notches up: +0.3"},
    };
    for (const Case& c : cases) {
        // The scroll has to be queued first, because MoveMouse runs the frame that reads both.
        input->AddScroll({0, c.notches});
        MoveMouse(c.move);
        EXPECT_FLOAT_EQ(axes->Axis("Mouse X"), c.x) << c.why;
        EXPECT_FLOAT_EQ(axes->Axis("Mouse Y"), c.y) << c.why;
        EXPECT_FLOAT_EQ(axes->Axis("Mouse ScrollWheel"), c.scroll) << c.why;
    }
}

TEST_F(Pointer, TheFirstFingerIsThePointerWhileItIsDown) {
    input->TouchDown(4, {100, 100});
    e.Tick();
    input->TouchMove(4, {130, 100});
    input->SetPointerPosition({900, 900});  // the mouse moving too is not read
    e.Tick();
    // The finger went from 100 to 130, so 30 px give 3 units. The mouse's jump to 900 would have
    // given far more.
    EXPECT_FLOAT_EQ(axes->Axis("Mouse X"), 3.0f);
    EXPECT_EQ(axes->pointerPosition(), Vec2(130, 100));
}

TEST_F(Pointer, Fire1IsThePrimaryPressAndTheMiddleButtonIsFedToTheAxes) {
    Press({10, 10});
    EXPECT_TRUE(axes->ButtonDown("Fire1"));
    e.Tick();
    EXPECT_FALSE(axes->ButtonDown("Fire1"));
    EXPECT_TRUE(axes->ButtonHeld("Fire1"));
    // A fed button waits for the next tick, unlike a value that can be read back at once.
    axes->SetMouseButton(engine::MouseButton::Middle, true);
    EXPECT_FALSE(axes->MouseButtonHeld(engine::MouseButton::Middle)) << "from the next frame";
    e.Tick();
    EXPECT_TRUE(axes->MouseButtonHeld(engine::MouseButton::Middle));
}

TEST_F(Pointer, FedMovementCountsInTheNextFrameOnly) {
    axes->AddPointerMovement({20, 0});
    e.Tick();
    EXPECT_FLOAT_EQ(axes->Axis("Mouse X"), 2.0f);
    e.Tick();
    EXPECT_FLOAT_EQ(axes->Axis("Mouse X"), 0.0f);
}

TEST_F(Pointer, APressOnTheColliderDragsEveryHeldFrameAndEndsWithTheRelease) {
    Press({960, 540});
    EXPECT_EQ(pointer->pressedObject(), &knob);
    MoveMouse({15, -4});
    // A held frame without movement still reports a drag, of 0 0. The release frame reports only
    // the end, and the tick after it adds nothing. The values are pixels here, not axis units.
    e.Tick();
    Release();
    e.Tick();
    EXPECT_EQ(spy.heard, (std::vector<std::string>{"drag 15 -4", "drag 0 0", "up"}));
    EXPECT_EQ(pointer->pressedObject(), nullptr);
}

TEST_F(Pointer, PressesBesideTheColliderOrOnTheUiAreNotTaken) {
    Press({40, 40});  // the corner: beside the knob
    MoveMouse({5, 0});
    Release();
    auto& panel = Object("Panel");
    // Stretched over the screen, the panel covers the centre, where the same press would otherwise
    // land on the knob.
    panel.AddComponent<engine::UiRect>().Stretch();
    panel.AddComponent<engine::Image>();
    Press({960, 540});
    MoveMouse({5, 0});
    Release();
    EXPECT_TRUE(spy.heard.empty());
}

TEST_F(Pointer, ALiftedFingerEndsItsPress) {
    input->TouchDown(0, {960, 540});
    e.Tick();
    input->TouchMove(0, {970, 540});
    e.Tick();
    // Lifted where it last was, so there is no further movement to report and only the end is
    // heard.
    input->TouchUp(0, {970, 540});
    e.Tick();
    EXPECT_EQ(spy.heard, (std::vector<std::string>{"drag 10 0", "up"}));
}

TEST_F(Pointer, ConsoleDragsNeedAColliderAndAHandler) {
    // These calls reach the handler directly, without a tick in between, and return whether the
    // object could take them.
    EXPECT_TRUE(pointer->Drag(knob, {7, 0}));
    EXPECT_TRUE(pointer->Up(knob));
    EXPECT_EQ(spy.heard, (std::vector<std::string>{"drag 7 0", "up"}));
    auto& bare = Object("Bare");
    // It has a handler but no collider; Deaf below is the reverse, so each refusal has a single
    // cause.
    bare.AddComponent<DragSpy>();
    EXPECT_FALSE(pointer->Drag(bare, {1, 0})) << "no collider";
    auto& deaf = Box("Deaf", {3, 0, 0});
    EXPECT_FALSE(pointer->Drag(deaf, {1, 0})) << "no handler";
    // The knob has both a collider and a handler, so being inactive is the only reason left for a
    // refusal.
    knob.SetActive(false);
    EXPECT_FALSE(pointer->Up(knob)) << "inactive";
}

}  // namespace
