/*
 * Drives a list of level runs and hands back their results in list order, either in this process
 * or spread over forked workers. A worker drives one run, writes its result as JSON into a pipe
 * and exits. The parent polls the pipes, gathers the text until it ends, reaps the worker and
 * turns text and exit status into a result. Runs can end in any order, so each result waits in a
 * slot of its own until those before it have been reported.
 */
#include "tools/levelcheck/parallel_runs.h"

#include <poll.h>
#include <sched.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/look/icons_ui.h"
#include "engine/core/log.h"

namespace levelcheck {
namespace {

using Json = nlohmann::json;

// The keys and value types here must match FromJson, which reads the text back in the parent. A
// field added to only one side is either lost in the pipe or makes the read throw.
Json ToJson(const RunResult& r) {
    Json j;
    j["level"] = r.level;
    j["vehicle"] = r.vehicle;
    j["title"] = r.title;
    j["vehicleName"] = r.vehicleName;
    j["won"] = r.won;
    j["failed"] = r.failed;
    // No finish time travels as null rather than a number, so it can't be confused with a time of
    // 0.
    j["finishTime"] = r.finishTime ? Json(*r.finishTime) : Json(nullptr);
    j["winTime"] = r.winTime;
    j["winInBay"] = r.winInBay;
    j["winHeading"] = r.winHeading;
    j["stars"] = r.stars;
    j["par"] = r.par;
    j["drivenLength"] = r.drivenLength;
    j["directionChanges"] = r.directionChanges;
    j["smallestClearance"] = r.smallestClearance;
    j["hash"] = r.hash;
    j["plans"] = r.plans;
    j["replans"] = r.replans;
    j["gateWaits"] = r.gateWaits;
    j["margin"] = r.margin;
    j["planNanos"] = r.planNanos;
    j["longestPlanNanos"] = r.longestPlanNanos;
    j["problem"] = r.problem;
    j["phase"] = r.phase;
    j["longestFrameNanos"] = r.longestFrameNanos;
    return j;
}

// Every key is read with at(), so a missing one throws, as does a value of the wrong kind. RunAll
// catches that and reports the run as lost.
RunResult FromJson(const Json& j) {
    RunResult r;
    r.level = j.at("level").get<int>();
    r.vehicle = j.at("vehicle").get<int>();
    r.title = j.at("title").get<std::string>();
    r.vehicleName = j.at("vehicleName").get<std::string>();
    r.won = j.at("won").get<bool>();
    r.failed = j.at("failed").get<bool>();
    if (!j.at("finishTime").is_null())
        r.finishTime = j.at("finishTime").get<double>();
    r.winTime = j.at("winTime").get<double>();
    r.winInBay = j.at("winInBay").get<float>();
    r.winHeading = j.at("winHeading").get<float>();
    r.stars = j.at("stars").get<int>();
    r.par = j.at("par").get<int>();
    r.drivenLength = j.at("drivenLength").get<float>();
    r.directionChanges = j.at("directionChanges").get<int>();
    r.smallestClearance = j.at("smallestClearance").get<float>();
    r.hash = j.at("hash").get<uint64_t>();
    r.plans = j.at("plans").get<int>();
    r.replans = j.at("replans").get<int>();
    r.gateWaits = j.at("gateWaits").get<int>();
    r.margin = j.at("margin").get<float>();
    r.planNanos = j.at("planNanos").get<int64_t>();
    r.longestPlanNanos = j.at("longestPlanNanos").get<int64_t>();
    r.problem = j.at("problem").get<std::string>();
    r.phase = j.at("phase").get<std::string>();
    r.longestFrameNanos = j.at("longestFrameNanos").get<int64_t>();
    return r;
}

// A run that never reported, described from its options.
RunResult Lost(const RunOptions& o, std::string why) {
    RunResult r;
    r.level = o.level;
    r.vehicle = o.vehicle;
    r.crash = std::move(why);
    r.phase = "lost";
    return r;
}

// Parent's record of one running child, kept in a map under the child's pid.
struct Worker {
    std::size_t run = 0;  // index into the runs
    int fd = -1;          // read end of its pipe
    std::string text;     // what it wrote so far
};

// In the child: drive the run, write the result, and leave without running the parent's
// exit handlers or flushing its buffers.
[[noreturn]] void DriveInChild(const RunOptions& options, int fd) {
    std::string text;
    try {
        text = ToJson(RunLevel(options)).dump();
    } catch (const std::exception& e) {
        // A run that throws still sends valid JSON and exits with 0; the "error" key is what tells
        // the parent it failed.
        text = Json{{"error", e.what()}}.dump();
    }
    const char* p = text.data();
    std::size_t left = text.size();
    // A pipe may take only part of the text in one write, so p and left move on by what was
    // accepted until nothing is left.
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(3);
        p += n;
        left -= std::size_t(n);
    }
    close(fd);
    _exit(0);
}

// Returns an empty string for an exit with status 0, which the caller takes as leave to parse the
// output. A worker that ends in _exit(3) gives "the worker exited with status 3".
std::string DescribeExit(int status) {
    if (WIFSIGNALED(status))
        return std::string("the worker died (") + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "the worker exited with status " + std::to_string(WEXITSTATUS(status));
    return {};
}

}  // namespace

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only cores this process may use: pinned to 2 of 16, it gives 2. The
    // online count is the fallback.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

void RunAll(const std::vector<RunOptions>& runs, int jobs,
            const std::function<void(const RunResult&)>& report) {
    // Zero and negative job counts also land here. Nothing catches an exception from RunLevel on
    // this path, so it reaches the caller.
    if (jobs <= 1) {
        for (const RunOptions& o : runs) {
            const RunResult r = RunLevel(o);
            engine::Log::TakeLines();
            report(r);
        }
        return;
    }
    // What every run's first scene build would make again in each worker: made here once,
    // before the workers are forked.
    content::look::PaintUiIcons();
    // Indexed like runs; an empty slot means not finished yet.
    std::vector<std::optional<RunResult>> done(runs.size());
    std::size_t next = 0, reported = 0;
    std::map<pid_t, Worker> running;
    // Fork copies unwritten stdio buffers, so text left in them could be printed again by a worker
    // that flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    while (reported < runs.size()) {
        while (next < runs.size() && int(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                // The slot is filled at once without using up a job, so the report loop below
                // doesn't wait for a run that never started.
                done[next] = Lost(runs[next], std::string("no pipe: ") + std::strerror(errno));
                ++next;
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                DriveInChild(runs[next], fds[1]);
            }
            // The parent must drop its write end before the next fork. A copy left open here or
            // inherited by a later worker would keep the pipe from ever reaching its end.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                done[next] = Lost(runs[next], std::string("no worker: ") + std::strerror(errno));
            } else {
                running[pid] = Worker{next, fds[0], {}};
            }
            ++next;
        }
        // When every start failed there is nothing to wait for, and poll with no descriptors and
        // no timeout would block forever.
        if (!running.empty()) {
            std::vector<pollfd> polls;
            std::vector<pid_t> pids;
            for (auto& [pid, w] : running) {
                polls.push_back({w.fd, POLLIN, 0});
                pids.push_back(pid);
            }
            if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR)
                break;
            for (std::size_t i = 0; i < polls.size(); ++i) {
                // A closed write end may show up as POLLHUP without POLLIN, so that must lead to a
                // read too.
                if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Worker& w = running[pids[i]];
                char buffer[4096];
                // One read per wakeup keeps a chatty worker from holding up the others. A 10000
                // byte result takes at least three reads, then one returning 0 for the end.
                const ssize_t n = read(w.fd, buffer, sizeof buffer);
                if (n > 0) {
                    w.text.append(buffer, std::size_t(n));
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                // End of its output: the worker is done.
                close(w.fd);
                int status = 0;
                // Reaping frees the pid for reuse, so it comes before the map entry is erased and
                // before any new fork.
                while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
                }
                const RunOptions& o = runs[w.run];
                std::string why = DescribeExit(status);
                std::optional<RunResult> result;
                if (why.empty()) {
                    try {
                        const Json j = Json::parse(w.text);
                        if (j.contains("error"))
                            why = "the run threw: " + j["error"].get<std::string>();
                        else
                            result = FromJson(j);
                    } catch (const std::exception& e) {
                        why = std::string("unreadable result: ") + e.what();
                    }
                }
                done[w.run] = result ? *result : Lost(o, why);
                // Frees a job for the next run. w dangles from here on, while polls and pids are
                // separate copies, so the loop can go on.
                running.erase(pids[i]);
            }
        }
        // With three runs and two jobs, if run 1 ends first nothing is reported; once run 0 ends,
        // both go out in this loop.
        while (reported < runs.size() && done[reported]) {
            report(*done[reported]);
            ++reported;
        }
    }
}

}  // namespace levelcheck
