// Plans searched on the worker thread: the same drive as searched in place (the search is
// bounded by iterations and seeded by its job), a cancelled search leaves no answer behind,
// and a new job replaces one still on hand.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "game/autopilot/plan_search.h"
#include "tools/levelcheck/level_run.h"

namespace {

using game::ConvexFootprint;
using game::PlanAnswer;
using game::PlanJob;
using game::PlanPose;

ConvexFootprint Box(float x0, float z0, float x1, float z1) {
    return ConvexFootprint::FromPoints({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, 0.0f, 2.0f);
}

// A walled yard with a wall across the middle that leaves a gap on the right: the drive
// must swing round its end.
PlanJob Yard(float goalX) {
    PlanJob job;
    job.car = game::CarModel::Box(1.8f, 4.3f, 2.6f, 35.0f);
    job.blockers = {Box(-10.5f, -6.0f, -10.0f, 30.0f), Box(10.0f, -6.0f, 10.5f, 30.0f),
                    Box(-10.0f, -6.5f, 10.0f, -6.0f), Box(-10.0f, 30.0f, 10.0f, 30.5f),
                    Box(-10.0f, 10.0f, 4.0f, 10.5f)};
    job.request.start = job.car.AxleFromRoot({0.0f, 0.0f, 0.0f});
    job.request.goals = {job.car.AxleFromRoot({goalX, 22.0f, 0.0f})};
    job.request.areaMin = {-10.0f, -6.0f};
    job.request.areaMax = {10.0f, 30.0f};
    job.request.turningRadius = 4.5f;
    job.request.iterations = 6000;
    job.request.attempts = 2;
    job.seedBase = 12345;
    job.margins = {0.6f, 0.3f};
    job.startClearance = 5.0f;
    return job;
}

std::optional<PlanAnswer> WaitFor(game::PlanWorker& worker) {
    for (int i = 0; i < 20000; ++i) {
        if (auto a = worker.Take())
            return a;
        if (!worker.busy())
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

}  // namespace

TEST(PlanWorker, FindsTheDriveThatASearchInPlaceFinds) {
    const PlanJob job = Yard(-4.0f);
    const PlanAnswer here = game::SearchPlan(job);
    ASSERT_TRUE(here.path) << "the yard has a way round the wall";
    game::PlanWorker worker;
    worker.Start(job);
    const std::optional<PlanAnswer> there = WaitFor(worker);
    ASSERT_TRUE(there && there->path);
    EXPECT_EQ(there->margin, here.margin);
    ASSERT_EQ(there->path->segments.size(), here.path->segments.size());
    for (std::size_t s = 0; s < here.path->segments.size(); ++s) {
        const auto& a = here.path->segments[s].points;
        const auto& b = there->path->segments[s].points;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].pose.x, b[i].pose.x);
            EXPECT_EQ(a[i].pose.z, b[i].pose.z);
            EXPECT_EQ(a[i].pose.yaw, b[i].pose.yaw);
        }
    }
    EXPECT_FALSE(worker.Take()) << "an answer is taken once";
    EXPECT_FALSE(worker.busy());
}

TEST(PlanWorker, ACancelledSearchLeavesNoAnswerAndANewJobReplacesAnOldOne) {
    // Walled in: no way out, and a long search to find that out.
    PlanJob hopeless = Yard(-4.0f);
    hopeless.blockers.push_back(Box(-10.0f, 3.0f, 10.0f, 3.5f));
    hopeless.request.iterations = 2'000'000;
    hopeless.request.attempts = 5;

    game::PlanWorker worker;
    worker.Start(hopeless);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    worker.Cancel();
    EXPECT_FALSE(WaitFor(worker)) << "a cancelled search answers nothing";
    EXPECT_FALSE(worker.busy());

    // A hopeless job replaced by a good one before it ends: only the good one answers.
    worker.Start(hopeless);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const PlanJob good = Yard(-3.0f);
    worker.Start(good);
    const std::optional<PlanAnswer> answer = WaitFor(worker);
    ASSERT_TRUE(answer && answer->path);
    const game::PlanPose end = answer->path->segments.back().points.back().pose;
    const PlanPose goal = good.request.goals.front();
    EXPECT_NEAR(end.x, goal.x, 0.05f);
    EXPECT_NEAR(end.z, goal.z, 0.05f);
}

TEST(PlanWorker, GoesAwayInTheMiddleOfASearch) {
    PlanJob hopeless = Yard(-4.0f);
    hopeless.blockers.push_back(Box(-10.0f, 3.0f, 10.0f, 3.5f));
    hopeless.request.iterations = 2'000'000;
    game::PlanWorker worker;
    worker.Start(hopeless);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The destructor cancels the search and joins the thread (a hang here is the fault).
}

// The autopilot planning on its worker thread while the frames go on drives a level with a
// real plan to the win (the car waits on the handbrake meanwhile, and does not creep off).
// Each plan is taken at a set step (the thread is waited for there), so the drive does not
// depend on how busy the machine is: two runs drive alike, step for step.
TEST(AutopilotInBackground, WinsALevelWhileTheFramesGoOn) {
    engine::Log::SetEchoToStderr(false);
    levelcheck::RunOptions options;
    options.level = 3;  // Round the Corner: a searched plan, not a single curve
    options.vehicle = 3;
    options.planInBackground = true;
    options.planTakeSteps = 25;  // half a second of frames while the thread plans
    const levelcheck::RunResult r = levelcheck::RunLevel(options);
    const levelcheck::RunResult again = levelcheck::RunLevel(options);
    engine::Log::SetEchoToStderr(true);
    EXPECT_TRUE(r.won) << r.problem;
    EXPECT_FALSE(r.failed);
    EXPECT_GE(r.plans, 1);
    EXPECT_EQ(r.hash, again.hash) << "the same drive both times";
    EXPECT_EQ(r.finishTime, again.finishTime);
}
