#!/usr/bin/env bash
# The frame of the reference scene (level 14, 1280x720, the same GL driver) drawn by the
# tree before the game's look was made, next to the same frame drawn by this build: builds
# that tree's render_bench in a work tree of its own (kept for the next run), gives its
# frame the same warm-up frames as today's, then runs the two programs one after the other,
# ROUNDS times, and prints each pair, the medians and their ratio (render_bench's
# --before-ms takes the "before" median); the same for the CPU time of the whole process
# over a frame (the software driver's threads included), which a busy machine moves less.
#
#   bench/frame_before.sh [ROUNDS]      # from the repository, after building the release preset
#
# SPOTON_BEFORE_LOOK names the tree before the look (default: the parent of the commit that
# brought the linear light, the look's first); SPOTON_BEFORE_DIR where its work tree goes.
set -euo pipefail
rounds=${1:-5}
repo=$(git rev-parse --show-toplevel)
cd "$repo"
light=$(git log --format=%H --reverse --grep='^Light: linear lighting' | head -n 1)
before=${SPOTON_BEFORE_LOOK:-${light}^}
dir=${SPOTON_BEFORE_DIR:-${TMPDIR:-/tmp}/spoton-before-look}
now_bench=${SPOTON_NOW_BENCH:-$repo/build/bench/render_bench}
[ -x "$now_bench" ] || { echo "build the release preset first ($now_bench)" >&2; exit 1; }

if [ ! -d "$dir" ]; then
    git worktree add --detach "$dir" "$before" >/dev/null
fi
git -C "$dir" checkout --quiet --detach "$before"
git -C "$dir" checkout --quiet -- bench/render_bench.cpp
# The same warm-up as today's frame: the driver compiles its shader variants on first use.
python3 - "$dir/bench/render_bench.cpp" <<'EOF'
import sys
path = sys.argv[1]
s = open(path).read()
loop = "    for (auto _ : state) {\n        r->Render(d.world(), {1280, 720});"
warm = ("    for (int i = 0; i < 5; ++i) {\n        r->Render(d.world(), {1280, 720});\n"
        "        glFinish();\n    }\n")
if loop in s and warm not in s:
    s = s.replace(loop, warm + loop, 1)
# The CPU time of the whole process too (the driver's threads), as today's bench counts it.
bench = "BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond)->Iterations(30)"
if bench + ";" in s:
    s = s.replace(bench + ";", bench + "->MeasureProcessCPUTime();", 1)
open(path, "w").write(s)
EOF
(cd "$dir" && cmake --preset release >/dev/null && cmake --build --preset release -j "${JOBS:-5}" --target render_bench >/dev/null)
old_bench=$dir/build/bench/render_bench

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
frame_ms() {  # program, its flags...: the mean frame of BM_RendererFrame and the mean CPU
              # time of the whole process over a frame, ms
    local out
    out=$(mktemp)
    "$@" --benchmark_filter='BM_RendererFrame/' --benchmark_format=json --benchmark_out="$out" \
        >/dev/null 2>&1
    python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print("%.2f %.2f" % (b["real_time"], b["cpu_time"]))' "$out"
    rm -f "$out"
}
befores=()
nows=()
beforeCpus=()
nowCpus=()
for ((i = 1; i <= rounds; ++i)); do
    read -r b bc < <(frame_ms "$old_bench")
    read -r n nc < <(frame_ms "$now_bench" --no-levels)
    befores+=("$b")
    nows+=("$n")
    beforeCpus+=("$bc")
    nowCpus+=("$nc")
    echo "round $i: before $b ms (CPU $bc ms), now $n ms (CPU $nc ms)"
done
python3 - "${befores[*]}" "${nows[*]}" "${beforeCpus[*]}" "${nowCpus[*]}" <<'EOF'
import statistics, sys
b, n, bc, nc = ([float(x) for x in a.split()] for a in sys.argv[1:5])
mb, mn = statistics.median(b), statistics.median(n)
print("level 14 at 1280x720: before the look %.2f ms, now %.2f ms (medians of %d rounds); "
      "ratio %.2fx (budget 2x); pairs %s" % (mb, mn, len(b), mn / mb,
      ", ".join("%.2fx" % (y / x) for x, y in zip(b, n))))
mbc, mnc = statistics.median(bc), statistics.median(nc)
print("CPU time of the whole process over a frame (every driver thread): before %.2f ms, now "
      "%.2f ms; ratio %.2fx; pairs %s" % (mbc, mnc, mnc / mbc,
      ", ".join("%.2fx" % (y / x) for x, y in zip(bc, nc))))
EOF
