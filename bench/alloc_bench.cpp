// Heap allocations per frame of the headless game in three moments of play: steady driving
// (level 1, on the throttle, before the finish), the garage at rest, and the win sequence
// (the ten seconds from the car reaching the finish to the completed panel); drawn, also
// reversing (the rear camera's picture on). A counting
// global operator new/delete sees every allocation of the program; only the frames
// themselves are counted, never the console commands that set the moments up. The
// reference measured in the same run is an empty engine frame (no scene objects). The
// garage and driving are measured again with every frame also drawn (an off-screen GL
// context, the window's own drawing: scene, UI and ImGui), after a warm-up that uploads
// the meshes and textures. ImGui's own buffers come from malloc and are not counted; they
// grow to their size in the first frames and are reused.
//
//   alloc_bench              figures
//   alloc_bench --sources    also the call sites that allocate most in each moment
//
// Figures printed; nothing is asserted. The goal is 0 allocations per frame.
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/runners.h"
#include "bench/bench_game.h"
#include "bench/counting_new.h"
#include "engine/core/engine.h"

namespace {

// --- the counter

struct Counts {
    uint64_t allocations = 0;  // operator new calls
    uint64_t bytes = 0;        // bytes asked for
};

bool gCounting = false;          // count only while a measured frame runs
bool gTracing = false;           // also record call sites
bool gInTrace = false;           // a backtrace is being taken (it may allocate itself)
Counts gCounts;                  // since the counter was last reset
constexpr int kTraceDepth = 24;  // return addresses kept per call site

// What one call site allocated.
struct Site {
    uint64_t allocations = 0;  // operator new calls
    uint64_t bytes = 0;        // bytes asked for
};
// A call site: the return addresses of an allocation. Kept in a map that allocates with
// malloc, so recording stays uncounted.
struct Stack {
    void* frames[kTraceDepth];  // innermost first
    int depth;                  // frames filled
    bool operator<(const Stack& o) const {
        if (depth != o.depth)
            return depth < o.depth;
        return std::memcmp(frames, o.frames, sizeof(void*) * std::size_t(depth)) < 0;
    }
};
template <class T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(std::malloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { std::free(p); }
    bool operator==(const MallocAllocator&) const { return true; }
};
using SiteMap =
    std::map<Stack, Site, std::less<Stack>, MallocAllocator<std::pair<const Stack, Site>>>;
SiteMap* gSites = nullptr;  // where call sites go while tracing; null otherwise

void Record(std::size_t size) {
    if (!gCounting)
        return;
    ++gCounts.allocations;
    gCounts.bytes += size;
    if (!gTracing || gInTrace)
        return;
    gInTrace = true;
    Stack s{};
    s.depth = backtrace(s.frames, kTraceDepth);
    Site& site = (*gSites)[s];
    ++site.allocations;
    site.bytes += size;
    gInTrace = false;
}

}  // namespace

namespace {

using spoton_bench::BenchGame;

// A moment of play and what its frames allocated.
struct Moment {
    std::string name;  // as printed
    int frames = 0;    // frames counted
    Counts counts;     // over all those frames
    SiteMap sites;     // by call site (with --sources)
};

// Runs `frames` frames with the counter on; with `drawing`, each frame is also drawn into
// the hidden window after its tick, as a windowed frame is.
void Count(BenchGame& game, int frames, Moment& m, app::HeadlessScreenshots* drawing = nullptr) {
    gCounts = {};
    gSites = &m.sites;
    gCounting = true;
    for (int i = 0; i < frames; ++i) {
        game.Tick();
        if (drawing)
            drawing->Draw(game.app());
    }
    gCounting = false;
    gSites = nullptr;
    m.frames += frames;
    m.counts.allocations += gCounts.allocations;
    m.counts.bytes += gCounts.bytes;
}

std::string Demangle(const char* symbol) {
    // backtrace_symbols: "binary(mangled+0x1f) [0x...]"
    const char* open = std::strchr(symbol, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    if (!open || !plus || plus == open + 1)
        return symbol;
    const std::string mangled(open + 1, plus);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}

// The frames of a stack that belong to the game (engine, game, content, app, Bullet).
std::vector<std::string> OwnFrames(const Stack& s) {
    char** symbols = backtrace_symbols(s.frames, s.depth);
    std::vector<std::string> own;
    for (int i = 0; symbols && i < s.depth && own.size() < 3; ++i) {
        std::string name = Demangle(symbols[i]);
        const bool ours = name.rfind("engine::", 0) == 0 || name.rfind("game::", 0) == 0 ||
                          name.rfind("content::", 0) == 0 || name.rfind("app::", 0) == 0 ||
                          name.rfind("bt", 0) == 0;
        if (ours) {
            if (name.size() > 110)
                name = name.substr(0, 107) + "...";
            own.push_back(name);
        }
    }
    std::free(symbols);
    return own;
}

void PrintSources(const Moment& m) {
    // Stacks grouped by their own frames (the same call site reached through templates).
    std::map<std::vector<std::string>, Site> bySite;
    for (const auto& [stack, site] : m.sites) {
        Site& s = bySite[OwnFrames(stack)];
        s.allocations += site.allocations;
        s.bytes += site.bytes;
    }
    std::vector<std::pair<std::vector<std::string>, Site>> sorted(bySite.begin(), bySite.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second.allocations > b.second.allocations;
    });
    std::printf("\n%s: top call sites (allocations/frame, bytes/frame)\n", m.name.c_str());
    for (std::size_t i = 0; i < sorted.size() && i < 12; ++i) {
        const auto& [frames, site] = sorted[i];
        std::printf("  %7.2f %9.0f  ", double(site.allocations) / m.frames,
                    double(site.bytes) / m.frames);
        for (std::size_t f = 0; f < frames.size(); ++f)
            std::printf("%s%s", f ? "\n                     <- " : "", frames[f].c_str());
        std::printf("%s\n", frames.empty() ? "(outside the game's code)" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    gTracing = argc > 1 && std::string_view(argv[1]) == "--sources";
    spoton_bench::gOnAllocate = Record;
    std::vector<Moment> moments(7);
    moments[0].name = "empty engine frame (reference)";
    moments[1].name = "steady driving (level 1)";
    moments[2].name = "garage at rest";
    moments[3].name = "win sequence (10 s)";
    moments[4].name = "garage at rest, drawn";
    moments[5].name = "steady driving, drawn";
    moments[6].name = "reversing, drawn (rear camera)";
    {
        engine::Engine empty;
        for (int i = 0; i < 60; ++i)
            empty.Tick();
        gCounts = {};
        gSites = &moments[0].sites;
        gCounting = true;
        for (int i = 0; i < 600; ++i)
            empty.Tick();
        gCounting = false;
        moments[0].frames = 600;
        moments[0].counts = gCounts;
    }

    BenchGame game;
    game.Execute("network off");  // no ad stand-ins showing over the game
    game.app().Launch();
    game.Execute("wait 3.2");
    game.Execute("wait 3");  // the garage settles: camera, music, indicator routine
    Count(game, 300, moments[2]);

    game.Execute("click OnPlay");
    game.Execute("click LevelButton0");
    game.Execute("wait 0.5");
    game.Execute("drive 1 0");
    game.Execute("wait 0.5");     // off the line
    Count(game, 60, moments[1]);  // one second on the throttle
    for (int i = 0; i < 600; ++i) {
        if (game.Execute("vehicle").find("\"kinematic\":true") != std::string::npos)
            break;
        game.Execute("frames 1");
    }
    game.Execute("drive 0 0");
    Count(game, 612, moments[3]);

    {
        // Drawn frames. The drawing context outlives the game that uses its renderer.
        app::HeadlessScreenshots drawing;
        BenchGame drawn;
        drawn.Execute("network off");
        drawn.app().Launch();
        drawn.Execute("wait 6.2");
        bool canDraw = !drawing.Draw(drawn.app()).has_value();
        for (int i = 0; canDraw && i < 60; ++i)
            drawing.Draw(drawn.app());  // warm-up: meshes, textures, glyphs
        if (canDraw) {
            Count(drawn, 300, moments[4], &drawing);
            drawn.Execute("click OnPlay");
            drawn.Execute("click LevelButton0");
            drawn.Execute("wait 0.5");
            drawn.Execute("drive 1 0");
            for (int i = 0; i < 30; ++i) {
                drawn.Tick();
                drawing.Draw(drawn.app());
            }
            Count(drawn, 60, moments[5], &drawing);
            // The brake to a stop, reverse, and rolling back with the wheel turned (short of
            // the fence behind): the rear camera's picture and its guide lines are drawn.
            drawn.Execute("drive -1 0");
            for (int i = 0; i < 150; ++i) {
                if (i == 90)
                    drawn.Execute("drive 0 0.4");  // in reverse by now: rolling back, wheel turned
                drawn.Tick();
                drawing.Draw(drawn.app());
            }
            Count(drawn, 60, moments[6], &drawing);
        } else {
            std::printf("(no GL context: the drawn moments are left out)\n");
            moments.resize(4);
        }
    }

    const double reference = double(moments[0].counts.allocations) / std::max(1, moments[0].frames);
    std::printf("%-32s %8s %14s %12s %14s\n", "moment", "frames", "allocs/frame", "bytes/frame",
                "vs empty frame");
    for (const Moment& m : moments) {
        const double perFrame = double(m.counts.allocations) / std::max(1, m.frames);
        char ratio[32] = "n/a (0 in empty)";
        if (reference > 0)
            std::snprintf(ratio, sizeof ratio, "%.1fx", perFrame / reference);
        std::printf("%-32s %8d %14.2f %12.0f %14s\n", m.name.c_str(), m.frames, perFrame,
                    double(m.counts.bytes) / std::max(1, m.frames), ratio);
    }
    if (gTracing)
        for (std::size_t i = 1; i < moments.size(); ++i)
            PrintSources(moments[i]);
    return 0;
}
