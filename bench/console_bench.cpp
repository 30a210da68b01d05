// The console's `store dump` over stores of 1,000 to 100,000 keys: its cost should grow
// with the number of keys (n log n at most), not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "app/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

void BM_ConsoleStoreDump(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Engine engine(1);
    auto& prefs = engine.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
    for (int i = 0; i < state.range(0); ++i)
        prefs.SetInt("Key" + std::to_string(i), i);
    app::Console console(engine, [] {});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto answer = console.Execute("store dump");
        bytes = answer ? answer->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
    state.counters["answerBytes"] = double(bytes);
}
BENCHMARK(BM_ConsoleStoreDump)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
