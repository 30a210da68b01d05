// Heap allocations and cost of the camera orbit step and of the driver figure's
// inverse-kinematics pass. Global operator new is replaced to count every allocation
// made while each loop runs; the figures are printed (0 allocations expected), nothing
// is asserted.
#include <chrono>
#include <cstdio>

#include "bench/counting_new.h"
#include "content/scenes/driver_figure.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/axes.h"
#include "engine/input/input.h"
#include "game/camera/cam_rotation.h"

namespace {
long g_allocations = 0;  // operator new calls since the start (counting starts in main)
}  // namespace

namespace {

constexpr int kCalls = 100'000;

// Runs `body` kCalls times; prints the allocations made meanwhile and the time per call.
template <class Body>
void Measure(const char* what, Body body) {
    const long before = g_allocations;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        body(i);
    const auto end = std::chrono::steady_clock::now();
    const long made = g_allocations - before;
    const double ns = std::chrono::duration<double, std::nano>(end - start).count() / kCalls;
    std::printf("%-40s %8d calls  %6ld allocations  %8.1f ns/call\n", what, kCalls, made, ns);
}

void OrbitStep() {
    engine::Engine e;
    auto& input = engine::Input::Install(e);
    auto& axes = engine::Axes::Install(e);
    auto& target = e.scenes().active().CreateObject("Target");
    auto& cam = e.scenes().active().CreateObject("Camera");
    game::CamRotation orbit;
    orbit.targetObject = &target;
    orbit.Begin(cam.transform());
    input.SetPointerPosition({900, 500});
    input.AddScroll({0, 1});
    axes.SetMouseButton(engine::MouseButton::Middle, false);
    e.Tick();
    orbit.Move(cam.transform());  // warm
    Measure("orbit step, gliding", [&](int) { orbit.Move(cam.transform()); });
    orbit.Arrange = false;
    orbit.drag = true;
    Measure("orbit step, dragging", [&](int i) {
        orbit.RoationMinMax.y = float(i % 40) - 10.0f;
        orbit.Move(cam.transform());
    });
    orbit.drag = false;
    Measure("orbit step, idle drift", [&](int) { orbit.Move(cam.transform()); });
}

void IkPass() {
    engine::Engine e;
    engine::Scene& scene = e.scenes().active();
    engine::GameObject* driver = nullptr;
    {
        engine::Scene::ConstructionScope building(scene);
        auto& vehicle = scene.CreateObject("Vehicle");
        driver = &scene.CreateObject("Driver", &vehicle.transform());
        driver->transform().SetLocalPosition({-0.35f, 0.55f, 0.0f});
        content::BuildDriverFigure(*driver, /*seated=*/true);
    }
    e.Tick();
    auto& animator = *driver->GetComponent<engine::Animator>();
    animator.RunIkPass();  // warm
    Measure("IK pass, seated driver (4 limbs + look)", [&](int) { animator.RunIkPass(); });
}

}  // namespace

int main() {
    spoton_bench::gOnAllocate = [](std::size_t) { ++g_allocations; };
    engine::Log::SetEchoToStderr(false);
    OrbitStep();
    IkPass();
    return 0;
}
