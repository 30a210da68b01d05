// The renderer's load in the driving scene: for every level (built from the content's
// level and vehicle templates through the game itself, headless), the batches and the
// draw calls a frame needs, counted from the render queue without a GPU; with an
// off-screen GL context also the renderer's own counts (draw calls, triangles). Then the
// CPU time of building the render queue (the batching) for the heaviest level, and of a
// whole drawn frame when a context can be had. Figures are printed; nothing is asserted.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/runners.h"
#include "content/data/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/ui/text3d.h"

namespace {

struct Driving {
    std::filesystem::path dir;
    app::HeadlessScreenshots shots;  // outlives the game (its renderer serves the engine)
    std::unique_ptr<app::GameApp> game;

    // The driving scene of level `index` (0-based), one second in, plates lettered.
    explicit Driving(int index) {
        dir = std::filesystem::temp_directory_path() /
              ("spoton-render-bench-" + std::to_string(index));
        std::filesystem::remove_all(dir);
        app::GameOptions options;
        options.headless = true;
        options.dataDir = dir;
        app::GameApp* ptr = nullptr;
        game = std::make_unique<app::GameApp>(options, [&ptr] { ptr->engine().Tick(); });
        ptr = game.get();
        game->Launch();
        Run("wait 3.2");
        Run("store set SelectedLevel " + std::to_string(index));
        Run("load GamePlay");
        Run("wait 1");
        for (const auto& obj : game->engine().world().objects())
            if (auto* t = obj->GetComponent<engine::Text3D>())
                t->text = "SPOT 0N";
    }
    ~Driving() {
        game->console().Execute("quit");
        game.reset();
        std::filesystem::remove_all(dir);
    }
    void Run(const std::string& line) { game->console().Execute(line); }
    const engine::World& world() { return game->engine().world(); }
};

// Draw calls of a frame as the renderer issues them: the sky, one per shadow batch, one
// per camera batch, one for all particles, one for all 3D text.
int PredictedDrawCalls(const engine::RenderQueue& q) {
    return 1 +
           int(q.shadowCasters().size() + q.opaque().size() + q.emissive().size() +
               q.transparent().size()) +
           (q.particleSystems().empty() ? 0 : 1) + (q.texts().empty() ? 0 : 1);
}

int heaviestLevel = 0;

void PrintLevels() {
    std::printf("%-6s %9s %8s %8s %8s %7s %10s\n", "level", "renderers", "batches", "shadow",
                "predict", "drawn", "triangles");
    int worst = -1;
    bool gl = true;
    const int levels = int(content::LoadAllLevels().size());
    for (int i = 0; i < levels; ++i) {
        Driving d(i);
        engine::Camera* cam = engine::Camera::Main(d.world());
        if (!cam) {
            std::printf("%-6d no camera\n", i + 1);
            continue;
        }
        engine::RenderQueue q;
        const auto culling = engine::Renderer::CullingFor(d.world(), *cam, {});
        q.Build(d.world(), cam->transform().position(), &culling);
        const int predicted = PredictedDrawCalls(q);
        if (predicted > worst) {
            worst = predicted;
            heaviestLevel = i;
        }
        int drawn = -1;
        long long triangles = -1;
        if (gl) {
            const std::string png = (d.dir / "frame.png").string();
            gl = !d.shots.Take(*d.game, png).has_value();
            if (auto* r = d.game->engine().Find<engine::Renderer>()) {
                drawn = r->stats().drawCalls;
                triangles = static_cast<long long>(r->stats().triangles);
            }
        }
        std::printf("%-6d %9d %8zu %8zu %8d %7d %10lld\n", i + 1, q.rendererCount(),
                    q.opaque().size() + q.emissive().size() + q.transparent().size(),
                    q.shadowCasters().size(), predicted, drawn, triangles);
    }
    std::printf("heaviest: level %d, %d draw calls a frame (budget 60)%s\n\n", heaviestLevel + 1,
                worst, gl ? "" : "; no GL context: drawn counts left out");
}

void BM_RenderQueueBuild(benchmark::State& state) {
    Driving d(heaviestLevel);
    engine::Camera* cam = engine::Camera::Main(d.world());
    engine::RenderQueue q;
    for (auto _ : state) {
        const auto culling = engine::Renderer::CullingFor(d.world(), *cam, {});
        q.Build(d.world(), cam->transform().position(), &culling);
        benchmark::DoNotOptimize(q.instances().data());
    }
    state.counters["renderers"] = q.rendererCount();
    state.counters["objects"] = double(d.world().objects().size());
}
BENCHMARK(BM_RenderQueueBuild)->Unit(benchmark::kMicrosecond);

// A whole frame into the off-screen context, waited for (llvmpipe draws on the CPU, so
// this is mostly rasterisation at 1280x720).
void BM_RendererFrame(benchmark::State& state) {
    Driving d(heaviestLevel);
    const std::string png = (d.dir / "frame.png").string();
    if (d.shots.Take(*d.game, png)) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Renderer* r = d.game->engine().Find<engine::Renderer>();
    for (auto _ : state) {
        r->Render(d.world(), {1280, 720});
        glFinish();
    }
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["triangles"] = double(r->stats().triangles);
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    PrintLevels();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
