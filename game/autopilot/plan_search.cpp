/*
 * Searches one drive plan over a ladder of safety margins, in the calling thread or on a worker
 * thread. A job passes from Start through job_ to Run, which searches it with the mutex released
 * and leaves the result in answer_ for Take or WaitAndTake. The mutex guards the job, the answer,
 * the flags and the generation count, while the atomic cancel_ reaches into a running search.
 */
#include "game/autopilot/plan_search.h"

#include "game/autopilot/pose_checker.h"

namespace game {

PlanAnswer SearchPlan(const PlanJob& job, const std::atomic<bool>* cancel) {
    PlanAnswer answer;
    const int64_t began = job.profileClock ? job.profileClock() : 0;
    std::optional<PlanOutcome> best;
    float bestMargin = 0.0f;
    for (std::size_t i = 0; i < job.margins.size(); ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            answer.cancelled = true;
            break;
        }
        const float margin = job.margins[i];
        if (job.startClearance < margin)
            continue;
        const PoseChecker checker(job.car, job.blockers, margin);
        PlanRequest request = job.request;
        // Seeded by the rung, not by how many were tried, so a skipped margin leaves the other
        // seeds unchanged.
        request.seed = job.seedBase + uint32_t(i);
        // Every margin but the narrowest gives up at its first fruitless search.
        request.stopAtFailedAttempt = i + 1 < job.margins.size();
        request.cancel = cancel;
        PlanOutcome outcome = PathPlanner::Plan(request, checker, &answer.warnings);
        if (!outcome.path)
            continue;
        if (!best) {
            best = std::move(outcome);
            bestMargin = margin;
            if (best->path->DirectionChanges() == 0)
                break;
            continue;  // one more, narrower, for comparison
        }
        // With kCheaperBy at 4, a best of 30 m gives way only to a drive under 26 m. Either way
        // the comparison ends the ladder; a rung that found nothing has already moved on to the
        // next.
        if (outcome.cost + kCheaperBy < best->cost) {
            best = std::move(outcome);
            bestMargin = margin;
        }
        break;
    }
    // A cancel can arrive during the last search, after the check at the top of the loop.
    if (cancel && cancel->load(std::memory_order_relaxed))
        answer.cancelled = true;
    if (best && !answer.cancelled) {
        answer.path = std::move(best->path);
        answer.margin = bestMargin;
    }
    if (job.profileClock)
        answer.nanos = job.profileClock() - began;
    return answer;
}

// thread_ is declared last, so everything Run uses is built before the thread starts.
PlanWorker::PlanWorker() : thread_([this] { Run(); }) {}

PlanWorker::~PlanWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        cancel_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PlanWorker::Start(PlanJob job) {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        cancel_ = searching_;  // stop the one on hand; the new one starts after it
        answer_.reset();
        job_ = std::move(job);
    }
    wake_.notify_all();
}

std::optional<PlanAnswer> PlanWorker::Take() {
    std::lock_guard lock(mutex_);
    std::optional<PlanAnswer> out = std::move(answer_);
    // A moved-from optional still holds a value; without the reset the next Take would return an
    // emptied answer.
    answer_.reset();
    return out;
}

std::optional<PlanAnswer> PlanWorker::WaitAndTake() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return answer_.has_value() || (!job_ && !searching_); });
    std::optional<PlanAnswer> out = std::move(answer_);
    answer_.reset();
    return out;
}

void PlanWorker::Cancel() {
    std::lock_guard lock(mutex_);
    ++generation_;
    job_.reset();
    answer_.reset();
    if (searching_)
        cancel_ = true;
}

bool PlanWorker::busy() const {
    std::lock_guard lock(mutex_);
    return job_.has_value() || searching_;
}

void PlanWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || (job_ && !searching_); });
        if (quit_)
            return;
        PlanJob job = std::move(*job_);
        job_.reset();
        const uint64_t generation = generation_;
        searching_ = true;
        // Cleared under the lock that picks up the job, so a later Start or Cancel is not
        // overwritten.
        cancel_ = false;
        lock.unlock();
        PlanAnswer answer = SearchPlan(job, &cancel_);
        lock.lock();
        searching_ = false;
        // The generation also catches a search that finished before it noticed the cancel.
        if (generation == generation_ && !answer.cancelled)
            answer_ = std::move(answer);
        done_.notify_all();
    }
}

}  // namespace game
