// The renderer's load in the driving scene: for every level (built from the content's
// level and vehicle templates through the game itself, headless), the batches and the
// draw calls a frame needs, counted from the render queue without a GPU; with an
// off-screen GL context also the renderer's own counts (draw calls, triangles). Then the
// CPU time of building the render queue (the batching) for the heaviest level, and of a
// whole drawn frame when a context can be had. Figures are printed; nothing is asserted.
//
// With a context each level's row also counts the UI's draw calls (Dear ImGui's commands
// of the same frame) and the GPU memory of the renderer's textures, then the same frame
// with the car in reverse (the rear camera's picture on: its own draw calls, and the
// whole frame's with the UI). The program ends with the drawn frame of the reference scene
// (level 14, `--frame-level=N`) over the same frame drawn by the tree before the game's
// look was made (`--before-ms=X`, measured by bench/frame_before.sh on the same machine;
// default the figure in bench/README.md), and the frame of today's heaviest level.
// `--no-levels` leaves the table of levels out (the frame times alone).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/runners.h"
#include "content/data/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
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
        // Frames advance on the game this object keeps (a console command may come after
        // the constructor has returned).
        game = std::make_unique<app::GameApp>(options, [this] { game->engine().Tick(); });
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
// The level of the frame-time ratio (0-based; --frame-level=N, 1-based): by default level
// 14, the heaviest of the 30 levels the game had before its look was made.
int referenceLevel = 13;
// The frame of the reference level drawn by the tree before the look work (ms): pass the
// figure bench/frame_before.sh measures on your machine next to this build (times on the
// software driver follow the machine's load); the default is the one of bench/README.md.
double beforeMs = 48.1;

// Draw calls of the UI of the last drawn frame: one per Dear ImGui command.
int UiDrawCalls() {
    const ImDrawData* data = ImGui::GetCurrentContext() ? ImGui::GetDrawData() : nullptr;
    if (!data)
        return 0;
    int calls = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            calls += cmd.UserCallback ? 0 : 1;
    return calls;
}

// The first object drawing `mesh` with `material` (any material when null), for names.
std::string DrawnBy(const engine::World& world, const engine::Mesh* mesh,
                    const engine::Material* material) {
    for (const auto& obj : world.objects())
        for (const auto& c : obj->components())
            if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()))
                if (r->mesh.get() == mesh && (!material || r->material.get() == material))
                    return obj->name();
    return "?";
}

// What the frame of level `index` (0-based) draws, batch by batch and UI command by
// command: where the draw calls go.
void Explain(int index) {
    Driving d(index);
    const std::string png = (d.dir / "frame.png").string();
    const bool gl = !d.shots.Take(*d.game, png).has_value() && !d.shots.Take(*d.game, png);
    engine::Camera* cam = engine::Camera::Main(d.world());
    if (!cam)
        return;
    engine::RenderQueue q;
    const auto culling = engine::Renderer::CullingFor(d.world(), *cam, {});
    q.Build(d.world(), cam->transform().position(), &culling);
    std::printf("level %d\n", index + 1);
    auto list = [&](const char* pass, const std::vector<engine::RenderBatch>& batches) {
        for (const engine::RenderBatch& b : batches)
            std::printf("  %-11s %4zu x %-28s %-24s %-16s %8zu triangles\n", pass, b.instanceCount,
                        DrawnBy(d.world(), b.mesh.get(), b.material.get()).c_str(),
                        b.material ? b.material->name().c_str() : "-",
                        b.mesh->name.empty() ? "" : b.mesh->name.c_str(),
                        b.mesh->indices.size() / 3 * b.instanceCount);
    };
    list("shadow", q.shadowCasters());
    list("opaque", q.opaque());
    list("emissive", q.emissive());
    list("transparent", q.transparent());
    std::printf("  contact shadows %zu, particles %zu, texts %zu\n", q.contactShadows().size(),
                q.particleSystems().size(), q.texts().size());
    if (!gl || !ImGui::GetCurrentContext() || !ImGui::GetDrawData())
        return;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            std::printf("  ui list %d: texture %llu, %u indices, clip %.0f %.0f %.0f %.0f\n", i,
                        static_cast<unsigned long long>(std::uintptr_t(cmd.TextureId)),
                        cmd.ElemCount, cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z,
                        cmd.ClipRect.w);
}

void PrintLevels() {
    std::printf("%-6s %9s %8s %8s %8s %7s %4s %6s %10s %8s %5s %9s\n", "level", "renderers",
                "batches", "shadow", "predict", "drawn", "ui", "total", "triangles", "tex MiB",
                "rear", "rev total");
    int worst = -1, worstTotal = -1, worstTotalLevel = 0;
    int worstReverse = -1, worstReverseLevel = 0, mostRear = 0;
    double mostTextureMiB = 0.0, uiAtlasMiB = 0.0;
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
        int drawn = -1, ui = -1, rear = -1, reverseTotal = -1;
        long long triangles = -1;
        double textureMiB = -1.0;
        if (gl) {
            // Twice: the first frame of a renderer also draws the sky's cube map once.
            const std::string png = (d.dir / "frame.png").string();
            gl = !d.shots.Take(*d.game, png).has_value() && !d.shots.Take(*d.game, png);
            if (auto* r = d.game->engine().Find<engine::Renderer>()) {
                drawn = r->stats().drawCalls;
                triangles = static_cast<long long>(r->stats().triangles);
                textureMiB = double(r->stats().gpuTextureBytes) / (1024.0 * 1024.0);
                mostTextureMiB = std::max(mostTextureMiB, textureMiB);
            }
            ui = UiDrawCalls();
            // The UI's drawer keeps its own copy of the font atlas (no mip levels).
            if (ImGui::GetCurrentContext()) {
                const ImFontAtlas* fonts = ImGui::GetIO().Fonts;
                uiAtlasMiB = double(fonts->TexWidth) * fonts->TexHeight * 4 / (1024.0 * 1024.0);
            }
            if (drawn + ui > worstTotal) {
                worstTotal = drawn + ui;
                worstTotalLevel = i;
            }
            // In reverse: the brake held at a stop, then let go (the gear stays R).
            d.Run("drive -1 0");
            d.Run("wait 0.8");
            d.Run("drive 0 0");
            d.Run("frames 1");
            if (!d.shots.Take(*d.game, png)) {
                if (auto* r = d.game->engine().Find<engine::Renderer>()) {
                    rear = r->stats().targetDrawCalls;
                    reverseTotal = r->stats().drawCalls + UiDrawCalls();
                    mostRear = std::max(mostRear, rear);
                    if (reverseTotal > worstReverse) {
                        worstReverse = reverseTotal;
                        worstReverseLevel = i;
                    }
                }
            }
        }
        std::printf("%-6d %9d %8zu %8zu %8d %7d %4d %6d %10lld %8.1f %5d %9d\n", i + 1,
                    q.rendererCount(),
                    q.opaque().size() + q.emissive().size() + q.transparent().size(),
                    q.shadowCasters().size(), predicted, drawn, ui, drawn + ui, triangles,
                    textureMiB, rear, reverseTotal);
    }
    std::printf("heaviest: level %d, %d draw calls a frame in the scene%s\n", heaviestLevel + 1,
                worst, gl ? "" : "; no GL context: drawn counts left out");
    if (gl) {
        std::printf(
            "heaviest with the UI: level %d, %d draw calls (budget 60); GPU textures at "
            "most %.1f MiB + the UI's font atlas %.1f MiB (budget 64)\n",
            worstTotalLevel + 1, worstTotal, mostTextureMiB, uiAtlasMiB);
        std::printf(
            "heaviest in reverse (rear camera on) with the UI: level %d, %d draw calls "
            "(budget 60); the rear camera's own at most %d\n",
            worstReverseLevel + 1, worstReverse, mostRear);
    }
    std::printf("\n");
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

// CPU time of the whole process (every thread: the software driver draws on its own),
// ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A whole frame of level `level` (0-based) into the off-screen context at 1280x720,
// waited for (llvmpipe draws on the CPU, so this is mostly rasterisation): the median of
// the timed frames, ms; and the median CPU time of the process over a frame (all of the
// driver's threads), which a busy machine moves far less than the frame's wall time.
void TimeFrames(benchmark::State& state, int level, double* medianMs, double* cpuMs) {
    Driving d(level);
    const std::string png = (d.dir / "frame.png").string();
    if (d.shots.Take(*d.game, png)) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Renderer* r = d.game->engine().Find<engine::Renderer>();
    // A few frames first: the driver compiles its variants of the shaders for this
    // framebuffer on first use.
    for (int i = 0; i < 5; ++i) {
        r->Render(d.world(), {1280, 720});
        glFinish();
    }
    std::vector<double> times, cpu;  // ms of each frame
    times.reserve(64);
    cpu.reserve(64);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        r->Render(d.world(), {1280, 720});
        glFinish();
        cpu.push_back(ProcessCpuMs() - cpuStart);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["triangles"] = double(r->stats().triangles);
    state.counters["smoothed"] = r->stats().smoothedEdges ? 1 : 0;
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    *medianMs = times.empty() ? 0.0 : times[times.size() / 2];
    *cpuMs = cpu.empty() ? 0.0 : cpu[cpu.size() / 2];
    state.counters["process_cpu_ms"] = *cpuMs;
}

// The reference scene: the level that was the heaviest before the game's look was made
// (the one `--before-ms` was measured on, by bench/frame_before.sh), the same frame.
void BM_RendererFrame(benchmark::State& state) {
    double ms = 0.0, cpuMs = 0.0;
    TimeFrames(state, referenceLevel, &ms, &cpuMs);
    if (ms <= 0.0)
        return;
    std::printf(
        "frame of level %d (the reference scene), 1280x720, median: %.2f ms (process CPU "
        "%.2f ms); the same scene before the look work: %.2f ms; ratio %.2fx (budget 2x)\n",
        referenceLevel + 1, ms, cpuMs, beforeMs, beforeMs > 0.0 ? ms / beforeMs : 0.0);
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();

// The heaviest level of today, for the record (no "before" exists: it came with the look).
void BM_RendererFrameHeaviest(benchmark::State& state) {
    double ms = 0.0, cpuMs = 0.0;
    TimeFrames(state, heaviestLevel, &ms, &cpuMs);
    if (ms > 0.0)
        std::printf(
            "frame of level %d (the heaviest), 1280x720, median: %.2f ms (process CPU "
            "%.2f ms)\n",
            heaviestLevel + 1, ms, cpuMs);
}
BENCHMARK(BM_RendererFrameHeaviest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    // Our own flag first; Google Benchmark rejects flags it does not know.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--explain=", 10) == 0) {
            Explain(std::atoi(argv[i] + 10) - 1);
            return 0;
        }
        if (std::strncmp(argv[i], "--frame-level=", 14) == 0) {
            referenceLevel = std::max(0, std::atoi(argv[i] + 14) - 1);
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            --i;
            continue;
        }
        if (std::strncmp(argv[i], "--before-ms=", 12) == 0) {
            beforeMs = std::atof(argv[i] + 12);
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    }
    bool levels = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-levels") == 0) {
            levels = false;
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    }
    if (levels) {
        PrintLevels();
    } else {
        heaviestLevel = int(content::LoadAllLevels().size()) - 1;  // the last is the heaviest
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
