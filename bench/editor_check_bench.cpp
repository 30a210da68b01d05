// The level editor's check of a small layout with every car, as the window runs it: a
// slice of work per frame (LevelEditor::sliceNanos). Prints how long the whole check
// took, how many frames it spread over, and the longest slice, which is the longest the
// check holds up one frame of the game.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "content/editor/autopilot_check.h"
#include "content/editor/level_draft.h"

int main(int argc, char** argv) {
    const long slice = argc > 1 ? std::atol(argv[1]) : 6'000'000;  // ns per frame
    content::LevelDraft draft;
    bool ok = !draft.SetBay({0, 14, 0}) && !draft.SetLot({-6, -6}, {6, 22}) &&
              !draft.Place("cone", {-3, 8, 0}) && !draft.Place("cone", {3, 8, 0});
    if (!ok) {
        std::fprintf(stderr, "editor_check_bench: the layout was refused\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto check = content::AutopilotCheckMaker()(draft);
    const Clock::time_point began = Clock::now();
    long frames = 0;
    double longest = 0.0;
    bool done = false;
    while (!done) {
        const Clock::time_point t = Clock::now();
        done = check->Advance(slice);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        // SPOTON_BENCH_TRACE=1: every frame's slice, to see where the long ones fall.
        if (std::getenv("SPOTON_BENCH_TRACE"))
            std::printf("  frame %ld: %.1f ms, progress %.2f\n", frames, ms,
                        double(check->progress()));
        longest = std::max(longest, ms);
        ++frames;
    }
    const double total = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "editor check, %zu cars, small lot: %s in %.2f s over %ld frames (%.1f s of "
        "frames at 60 Hz); slice budget %.1f ms, longest slice %.1f ms\n",
        check->result().runs.size(), check->result().passed ? "passed" : "FAILED", total, frames,
        double(frames) / 60.0, double(slice) / 1e6, longest);
    for (const content::DraftVehicleRun& run : check->result().runs)
        std::printf("  %-12s %s after %.2f s of game time\n", run.name.c_str(),
                    run.won ? "parked" : "failed", double(run.seconds));
    if (!check->result().passed)
        std::printf("  %s\n", check->result().reason.c_str());
    return check->result().passed ? 0 : 1;
}
