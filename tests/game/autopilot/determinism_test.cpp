// The same binary, seed and level give the same drive: two runs of a level with a stop to
// change direction, through the level checker's own runner, agree pose for pose.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tools/levelcheck/level_run.h"
#include "tools/levelcheck/parallel_runs.h"

TEST(AutopilotDeterminism, TwoRunsOfALevelDriveAlike) {
    engine::Log::SetEchoToStderr(false);
    levelcheck::RunOptions options;
    options.level = 21;  // Parallel, Two Moves: forwards, reverse into the gap
    options.seed = 7;
    const levelcheck::RunResult first = levelcheck::RunLevel(options);
    const levelcheck::RunResult second = levelcheck::RunLevel(options);
    engine::Log::SetEchoToStderr(true);
    ASSERT_TRUE(first.won) << first.problem;
    EXPECT_GE(first.directionChanges, 1);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.drivenLength, second.drivenLength);
    EXPECT_EQ(first.finishTime, second.finishTime);
}

// The level checker drives its runs in worker processes: a run there drives exactly as it
// does here, and the results come back in the order asked for, whatever order they end in.
TEST(AutopilotDeterminism, RunsInWorkerProcessesDriveAsHere) {
    engine::Log::SetEchoToStderr(false);
    std::vector<levelcheck::RunOptions> runs(3);
    runs[0].level = 6;  // Back It Up, a long run first so that the others end before it
    runs[0].vehicle = 3;
    runs[1].level = 0;  // Straight In
    runs[1].vehicle = 0;
    runs[2].level = 0;
    runs[2].vehicle = 4;
    std::vector<levelcheck::RunResult> here, there;
    for (const auto& o : runs)
        here.push_back(levelcheck::RunLevel(o));
    levelcheck::RunAll(runs, 3, [&](const levelcheck::RunResult& r) { there.push_back(r); });
    engine::Log::SetEchoToStderr(true);
    ASSERT_EQ(there.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(there[i].crash.empty()) << there[i].crash;
        EXPECT_TRUE(there[i].won);
        EXPECT_EQ(there[i].level, runs[i].level);
        EXPECT_EQ(there[i].vehicle, runs[i].vehicle);
        EXPECT_EQ(there[i].hash, here[i].hash);
        EXPECT_EQ(there[i].finishTime, here[i].finishTime);
        EXPECT_EQ(there[i].vehicleName, here[i].vehicleName);
    }
}
