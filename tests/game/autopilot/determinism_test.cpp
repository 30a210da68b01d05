// The same binary, seed and level give the same drive: two runs of a level with a stop to
// change direction, through the level checker's own runner, agree pose for pose.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tools/levelcheck/level_run.h"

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
