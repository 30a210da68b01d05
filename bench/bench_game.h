#pragma once
// The whole game in this process, as `spoton --headless` runs it (the same GameApp, its
// store in a scratch folder of its own), for benchmarks that measure the game itself
// rather than one engine module. Console commands set it up; the measured part calls
// Tick() directly, so the console's own text and JSON stay out of the figures.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/game_app.h"
#include "bench/heaviest_level.h"
#include "content/data/level_data.h"
#include "engine/core/log.h"

namespace spoton_bench {

class BenchGame {
  public:
    explicit BenchGame(uint64_t seed = 7)
        : folder_(Folder()), app_(Options(folder_, seed), [this] { Tick(); }) {
        engine::Log::SetEchoToStderr(false);
    }
    ~BenchGame() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    app::GameApp& app() { return app_; }
    engine::Engine& engine() { return app_.engine(); }
    // Runs one console command; returns its answer line ("" for none).
    std::string Execute(std::string_view line) { return app_.console().Execute(line).value_or(""); }
    // One headless frame (1/60 s).
    void Tick() { app_.engine().Tick(engine::Engine::kHeadlessFrameNanos); }

    // Index of the level with the most collision objects (see heaviest_level.h).
    static int HeaviestLevel() { return spoton_bench::HeaviestLevel(); }

  private:
    static std::filesystem::path Folder() {
        static int counter = 0;
        const auto path =
            std::filesystem::temp_directory_path() /
            ("spoton-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        return path;
    }
    static app::GameOptions Options(const std::filesystem::path& folder, uint64_t seed) {
        app::GameOptions o;
        o.headless = true;
        o.dataDir = folder;
        o.seed = seed;
        return o;
    }

    std::filesystem::path folder_;  // the store's scratch folder, removed at the end
    app::GameApp app_;
};

// Wall time of `body` in milliseconds.
template <class Body>
double Milliseconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A 60 Hz frame, in milliseconds.
inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;

}  // namespace spoton_bench
