#pragma once
// Many level runs at once: each run is driven in a worker process of its own (forked from
// this one, so it starts from the same loaded data and from nothing else), at most `jobs`
// at a time, and its result comes back through a pipe. A worker that dies is reported as
// a run not won, with how it died. With one job the runs are driven here, one by one.

#include <functional>
#include <vector>

#include "tools/levelcheck/level_run.h"

namespace levelcheck {

// Cores this process may run on (at least 1).
int UsableCores();

// Drives every run of `runs` and hands each result to `report` in the order of `runs`,
// each as soon as it and every run before it are done.
void RunAll(const std::vector<RunOptions>& runs, int jobs,
            const std::function<void(const RunResult&)>& report);

}  // namespace levelcheck
