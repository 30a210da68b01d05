// Cost of one frame of the engine loop with N objects whose components have per-frame
// callbacks, next to the same loop over plain virtual calls (the floor any component
// system pays). Figures printed; nothing is asserted.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void OnUpdate() override { angle += engine().time().deltaTime(); }
    void OnLateUpdate() override { benchmark::DoNotOptimize(angle); }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Engine e;
    for (int64_t i = 0; i < state.range(0); ++i)
        e.scenes().active().CreateObject("Obj").AddComponent<Spinner>();
    e.Tick();  // start callbacks out of the way
    for (auto _ : state)
        e.Tick();
    state.counters["objects"] = double(state.range(0));
    state.counters["ns_per_object"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The reference: the same two virtual calls per object in a flat loop.
struct Plain {
    virtual ~Plain() = default;
    virtual void Update(float dt) { angle += dt; }
    virtual void Late() { benchmark::DoNotOptimize(angle); }
    float angle = 0.0f;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int64_t i = 0; i < state.range(0); ++i)
        items.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& p : items)
            p->Update(1.0f / 60);
        for (auto& p : items)
            p->Late();
    }
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state)
        e.Tick();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
