#include "game/autopilot/path_planner.h"

#include <ompl/base/MotionValidator.h>
#include <ompl/base/PlannerTerminationCondition.h>
#include <ompl/base/ProblemDefinition.h>
#include <ompl/base/SpaceInformation.h>
#include <ompl/base/StateSampler.h>
#include <ompl/base/StateValidityChecker.h>
#include <ompl/base/goals/GoalStates.h>
#include <ompl/base/spaces/ReedsSheppStateSpace.h>
#include <ompl/geometric/PathGeometric.h>
#include <ompl/geometric/planners/rrt/RRTConnect.h>
#include <ompl/util/Console.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/autopilot/pose_checker.h"

namespace game {
namespace {

constexpr double kPi = 3.14159265358979323846;

namespace ob = ompl::base;
namespace og = ompl::geometric;
using Se2State = ob::SE2StateSpace::StateType;

// Reeds-Shepp curves for the drives, but a cheap distance for the search: the tree's
// nearest-neighbour queries (most of a plan's work) compare poses by a weighted plan-view
// distance, a metre of heading change counting as the turning radius times its radians. It
// never exceeds the curve's length by much and is a true metric, which the neighbour
// structure relies on. Curves, their lengths and every check use the exact curve.
class PlanSpace : public ob::ReedsSheppStateSpace {
  public:
    explicit PlanSpace(double rho) : ob::ReedsSheppStateSpace(rho), headingWeight_(rho) {}

    double distance(const ob::State* a, const ob::State* b) const override {
        const auto* p = a->as<Se2State>();
        const auto* q = b->as<Se2State>();
        const double dx = p->getX() - q->getX(), dy = p->getY() - q->getY();
        double turn = std::fabs(p->getYaw() - q->getYaw());
        if (turn > kPi)
            turn = 2.0 * kPi - turn;
        const double h = headingWeight_ * turn;
        return std::sqrt(dx * dx + dy * dy + h * h);
    }
    // The exact length of the shortest curve from a to b, metres.
    double CurveLength(const ob::State* a, const ob::State* b) const {
        return ob::ReedsSheppStateSpace::distance(a, b);
    }

  private:
    double headingWeight_;  // metres per radian of heading change
};
using RsSpace = PlanSpace;

// Spacing of the points of a drive, metres.
constexpr double kPointSpacing = 0.05;
// Pieces of a curve shorter than this are driven through, not stopped for, metres.
constexpr double kShortestPiece = 0.02;
// Shortest step of a motion check, metres: near a blocker the steps shrink to this.
constexpr double kMinStep = 0.02;
// Spacing of the poses a found drive is shortened through, metres, and their most.
constexpr double kShortcutSpacing = 1.0;
constexpr int kMostShortcutPoses = 70;

// Where this thread's plan sends OMPL's complaints, when not to the game's log.
thread_local std::vector<std::string>* tWarnings = nullptr;

// OMPL's warnings and errors go to the game's log (or the plan's own list, on a worker
// thread); its progress lines are dropped.
class PlannerLog : public ompl::msg::OutputHandler {
  public:
    void log(const std::string& text, ompl::msg::LogLevel level, const char*, int) override {
        if (level < ompl::msg::LOG_WARN)
            return;
        if (tWarnings) {
            tWarnings->push_back("planner: " + text);
        } else if (level >= ompl::msg::LOG_ERROR) {
            engine::Log::Error("planner: " + text);
        } else {
            engine::Log::Warning("planner: " + text);
        }
    }
};

// Sends this thread's OMPL messages to `sink` while alive (when `sink` is not null).
class WarningsTo {
  public:
    explicit WarningsTo(std::vector<std::string>* sink) : before_(tWarnings) {
        if (sink)
            tWarnings = sink;
    }
    ~WarningsTo() { tWarnings = before_; }
    WarningsTo(const WarningsTo&) = delete;
    WarningsTo& operator=(const WarningsTo&) = delete;

  private:
    std::vector<std::string>* before_;
};

// OMPL takes one output handler for the whole process (ompl::msg::useOutputHandler), so
// this one stays process-wide, installed once and never changed: it holds nothing, and
// sends each message to the list of the plan running on its thread, or to the log.
void RouteOmplMessages() {
    static PlannerLog handler;
    static const bool routed = [] {
        ompl::msg::useOutputHandler(&handler);
        ompl::msg::setLogLevel(ompl::msg::LOG_WARN);
        return true;
    }();
    (void)routed;
}

// The plan's frame in OMPL's: its x is the world's Z, its y the world's X, so its
// counter-clockwise yaw is the world's yaw (a mirror turns the left-handed ground into
// the right-handed plane OMPL works in). Its "left" arcs are right turns of the car.
void ToState(const PlanPose& p, ob::State* s) {
    auto* se2 = s->as<Se2State>();
    se2->setX(p.z);
    se2->setY(p.x);
    se2->setYaw(WrapAngle(p.yaw));
}

PlanPose FromState(const ob::State* s) {
    const auto* se2 = s->as<Se2State>();
    return {float(se2->getY()), float(se2->getX()), float(se2->getYaw())};
}

// Uniform poses in the area from our own seeded generator (not OMPL's process-wide one).
class SeededSampler : public ob::StateSampler {
  public:
    SeededSampler(const ob::StateSpace* space, uint64_t seed)
        : ob::StateSampler(space),
          bounds_(space->as<ob::SE2StateSpace>()->getBounds()),
          random_(seed) {}

    void sampleUniform(ob::State* state) override {
        auto* s = state->as<Se2State>();
        s->setX(Draw(bounds_.low[0], bounds_.high[0]));
        s->setY(Draw(bounds_.low[1], bounds_.high[1]));
        s->setYaw(Draw(-kPi, kPi));
    }
    void sampleUniformNear(ob::State* state, const ob::State* near, double distance) override {
        const auto* n = near->as<Se2State>();
        auto* s = state->as<Se2State>();
        s->setX(std::clamp(n->getX() + Draw(-distance, distance), bounds_.low[0], bounds_.high[0]));
        s->setY(std::clamp(n->getY() + Draw(-distance, distance), bounds_.low[1], bounds_.high[1]));
        s->setYaw(WrapAngle(float(n->getYaw() + Draw(-distance, distance))));
    }
    void sampleGaussian(ob::State* state, const ob::State* mean, double stdDev) override {
        sampleUniformNear(state, mean, 2.0 * stdDev);
    }

  private:
    double Draw(double lo, double hi) { return random_.Range(float(lo), float(hi)); }

    ob::RealVectorBounds bounds_;
    engine::Random random_;
};

// The planner with its own generator seeded too.
class SeededConnect : public og::RRTConnect {
  public:
    SeededConnect(const ob::SpaceInformationPtr& si, uint32_t seed) : og::RRTConnect(si) {
        rng_.setLocalSeed(seed);
    }
};

// The shared geometry of one plan: the checker and how far a step may go.
struct Walker {
    const RsSpace& space;
    const ob::SpaceInformation& si;
    const PoseChecker& checker;
    double rho;      // turning radius, metres
    double stretch;  // a metre of rear-axle travel moves no point of the car farther

    bool Valid(const ob::State* s) const {
        return si.satisfiesBounds(s) && checker.IsValid(FromState(s));
    }
    // Walks the curve from a to b; false at the first pose nearer than the margin.
    // `lastValid` gets the fraction of the curve that was clear.
    bool Walk(const ob::State* a, const ob::State* b, double* lastValid = nullptr) const {
        return Walk(a, b, space.reedsShepp(a, b), lastValid);
    }
    // The same along a curve already worked out for a..b.
    bool Walk(const ob::State* a, const ob::State* b, RsSpace::ReedsSheppPath path,
              double* lastValid = nullptr) const {
        const double total = path.length();  // in turning radii
        if (total <= 1e-9)
            return Valid(b);
        ob::State* tmp = si.allocState();
        bool firstTime = false;
        const float margin = checker.margin();
        double t = 0.0, previous = 0.0;
        bool ok = true;
        while (true) {
            space.interpolate(a, b, t / total, firstTime, path, tmp);
            float clear = -1.0f;
            if (si.satisfiesBounds(tmp))
                clear = checker.Clearance(FromState(tmp), margin + 1.0f) - margin;
            if (clear < 0.0f) {
                ok = false;
                break;
            }
            if (t >= total)
                break;
            previous = t;
            const double step = std::max(double(clear) / stretch, kMinStep) / rho;
            t = std::min(t + step, total);
        }
        si.freeState(tmp);
        if (lastValid)
            *lastValid = ok ? 1.0 : previous / total;
        return ok;
    }
};

class CheckerValidity : public ob::StateValidityChecker {
  public:
    CheckerValidity(const ob::SpaceInformationPtr& si, const Walker* walker)
        : ob::StateValidityChecker(si), walker_(walker) {}
    bool isValid(const ob::State* s) const override { return walker_->Valid(s); }
    double clearance(const ob::State* s) const override {
        return walker_->checker.Clearance(FromState(s));
    }

  private:
    const Walker* walker_;
};

class CheckerMotion : public ob::MotionValidator {
  public:
    CheckerMotion(const ob::SpaceInformationPtr& si, const Walker* walker)
        : ob::MotionValidator(si), walker_(walker) {}
    bool checkMotion(const ob::State* a, const ob::State* b) const override {
        const bool ok = walker_->Walk(a, b);
        (ok ? valid_ : invalid_)++;
        return ok;
    }
    bool checkMotion(const ob::State* a, const ob::State* b,
                     std::pair<ob::State*, double>& lastValid) const override {
        double fraction = 0.0;
        const bool ok = walker_->Walk(a, b, &fraction);
        lastValid.second = fraction;
        if (lastValid.first)
            si_->getStateSpace()->interpolate(a, b, fraction, lastValid.first);
        (ok ? valid_ : invalid_)++;
        return ok;
    }

  private:
    const Walker* walker_;
};

// The points of the curves through `states`, split where the direction changes.
DrivePath Densify(const RsSpace& space, const ob::SpaceInformation& si,
                  const std::vector<const ob::State*>& states, double rho) {
    DrivePath out;
    ob::State* tmp = si.allocState();
    for (std::size_t k = 0; k + 1 < states.size(); ++k) {
        const ob::State* a = states[k];
        const ob::State* b = states[k + 1];
        RsSpace::ReedsSheppPath path = space.reedsShepp(a, b);
        const double total = path.length();
        if (total <= 1e-9)
            continue;
        bool firstTime = false;
        double done = 0.0;
        for (int i = 0; i < 5; ++i) {
            const double len = path.length_[i];
            const RsSpace::ReedsSheppPathSegmentType type = path.type_[i];
            if (type == RsSpace::RS_NOP || std::fabs(len) < 1e-9)
                continue;
            if (std::fabs(len) * rho < kShortestPiece) {
                // A sliver of a curve (a rounding left-over): no stop is made for it.
                done += std::fabs(len);
                continue;
            }
            const bool reverse = len < 0.0;
            const float curvature = type == RsSpace::RS_LEFT    ? float(1.0 / rho)
                                    : type == RsSpace::RS_RIGHT ? float(-1.0 / rho)
                                                                : 0.0f;
            if (out.segments.empty() || out.segments.back().reverse != reverse) {
                PathSegment seg;
                seg.reverse = reverse;
                space.interpolate(a, b, done / total, firstTime, path, tmp);
                seg.points.push_back({FromState(tmp), 0.0f, curvature});
                out.segments.push_back(std::move(seg));
            }
            PathSegment& seg = out.segments.back();
            const double metres = std::fabs(len) * rho;
            const int n = std::max(1, int(std::ceil(metres / kPointSpacing)));
            const float s0 = seg.points.back().s;
            for (int j = 1; j <= n; ++j) {
                const double at = done + std::fabs(len) * double(j) / double(n);
                space.interpolate(a, b, std::min(at / total, 1.0), firstTime, path, tmp);
                seg.points.push_back(
                    {FromState(tmp), s0 + float(metres * double(j) / double(n)), curvature});
            }
            done += std::fabs(len);
        }
    }
    si.freeState(tmp);
    // A direction change leaves a one-point segment behind only for curves of no length.
    std::erase_if(out.segments, [](const PathSegment& s) { return s.points.size() < 2; });
    return out;
}

float CostOf(const DrivePath& path, const PlanRequest& r) {
    float cost = 0.0f;
    for (const PathSegment& s : path.segments)
        cost += s.length() * (s.reverse ? r.reverseWeight : 1.0f);
    return cost + float(path.DirectionChanges()) * r.directionChangeCost;
}

// What one curve costs (see PlanRequest) and which way it starts and ends.
struct CurveCost {
    float cost = 0.0f;
    int first = 0;  // +1 forwards, -1 reverse, 0 no motion
    int last = 0;
};

CurveCost CostOfCurve(const RsSpace::ReedsSheppPath& path, double rho, const PlanRequest& r) {
    CurveCost c;
    for (int i = 0; i < 5; ++i) {
        const double len = path.length_[i];
        if (path.type_[i] == RsSpace::RS_NOP || std::fabs(len) * rho < kShortestPiece)
            continue;
        const int dir = len < 0.0 ? -1 : 1;
        c.cost += float(std::fabs(len) * rho) * (dir < 0 ? r.reverseWeight : 1.0f);
        if (c.last != 0 && dir != c.last)
            c.cost += r.directionChangeCost;
        if (c.first == 0)
            c.first = dir;
        c.last = dir;
    }
    return c;
}

// The cheapest chain of single clear curves through a subset of `in` (in order), by
// dynamic programming over (pose, direction of arrival): it keeps the fewest stops and the
// shortest way the found drive allows.
std::vector<const ob::State*> Cheapest(const Walker& w, const std::vector<const ob::State*>& in,
                                       const PlanRequest& r) {
    const std::size_t n = in.size();
    if (n <= 2)
        return in;
    constexpr float kNone = std::numeric_limits<float>::max();
    // best[j][d]: cost to reach pose j arriving forwards (d = 0) or in reverse (d = 1).
    std::vector<std::array<float, 2>> best(n, {kNone, kNone});
    std::vector<std::array<std::pair<int, int>, 2>> from(
        n, {std::make_pair(-1, -1), std::make_pair(-1, -1)});
    best[0] = {0.0f, 0.0f};
    // For each pose, the ways in from every earlier pose, cheapest first: the first clear
    // one for each direction of arrival is the best (and the same one a scan of every way
    // in would keep), so only the dearer ways are never walked.
    struct WayIn {
        float cost;
        int from;      // the earlier pose
        int fromSlot;  // how that pose was reached
        int slot;      // how this way arrives
        RsSpace::ReedsSheppPath curve;
    };
    std::vector<WayIn> ways;
    ways.reserve(n);
    for (std::size_t j = 1; j < n; ++j) {
        ways.clear();
        for (std::size_t i = 0; i < j; ++i) {
            if (best[i][0] == kNone && best[i][1] == kNone)
                continue;
            const RsSpace::ReedsSheppPath curve = w.space.reedsShepp(in[i], in[j]);
            const CurveCost c = CostOfCurve(curve, w.rho, r);
            const int endSlot = c.last < 0 ? 1 : 0;
            float bestHere = kNone;
            int bestSlot = -1;
            for (int d = 0; d < 2; ++d) {
                if (best[i][std::size_t(d)] == kNone)
                    continue;
                const int arrival = d == 0 ? 1 : -1;
                const bool turn = i != 0 && c.first != 0 && arrival != c.first;
                const float total =
                    best[i][std::size_t(d)] + c.cost + (turn ? r.directionChangeCost : 0.0f);
                if (total < bestHere) {
                    bestHere = total;
                    bestSlot = d;
                }
            }
            if (bestSlot >= 0)
                ways.push_back({bestHere, int(i), bestSlot, endSlot, curve});
        }
        std::stable_sort(ways.begin(), ways.end(),
                         [](const WayIn& a, const WayIn& b) { return a.cost < b.cost; });
        for (const WayIn& way : ways) {
            if (best[j][std::size_t(way.slot)] != kNone)
                continue;  // a cheaper clear way arrives the same way
            if (!w.Walk(in[std::size_t(way.from)], in[j], way.curve))
                continue;
            best[j][std::size_t(way.slot)] = way.cost;
            from[j][std::size_t(way.slot)] = {way.from, way.fromSlot};
            if (best[j][0] != kNone && best[j][1] != kNone)
                break;
        }
    }
    int slot = best[n - 1][0] <= best[n - 1][1] ? 0 : 1;
    if (best[n - 1][std::size_t(slot)] == kNone)
        return in;
    std::vector<const ob::State*> out;
    int j = int(n - 1);
    while (j >= 0) {
        out.push_back(in[std::size_t(j)]);
        const auto [pi, ps] = from[std::size_t(j)][std::size_t(slot)];
        if (j == 0)
            break;
        j = pi;
        slot = ps;
        if (j < 0)
            return in;  // (cannot happen: every reached pose has a way back)
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// One sampling attempt of the planner from `start` to any of `goals`, bounded by
// `iterations` (and `cancelled`): the found drive's poses, or nothing.
std::optional<og::PathGeometric> SampledDrive(const ob::SpaceInformationPtr& si, ob::State* start,
                                              const std::vector<ob::State*>& goals, uint32_t seed,
                                              double rho, int iterations,
                                              const std::function<bool()>& cancelled) {
    auto pdef = std::make_shared<ob::ProblemDefinition>(si);
    pdef->addStartState(start);
    auto goalSet = std::make_shared<ob::GoalStates>(si);
    for (ob::State* g : goals)
        goalSet->addState(g);
    pdef->setGoal(goalSet);
    SeededConnect planner(si, seed);
    planner.setRange(std::max(2.0, 1.5 * rho));
    planner.setProblemDefinition(pdef);
    planner.setup();
    int count = 0;
    const int limit = std::max(iterations, 1);
    const ob::PlannerTerminationCondition ptc(
        [&count, limit, &cancelled] { return ++count > limit || cancelled(); });
    const ob::PlannerStatus status = planner.solve(ptc);
    if (status != ob::PlannerStatus::EXACT_SOLUTION || !pdef->getSolutionPath())
        return std::nullopt;
    return *pdef->getSolutionPath()->as<og::PathGeometric>();
}

// Poses spread along a found drive (`raw`, its own poses among them) at most
// kShortcutSpacing apart or kMostShortcutPoses in all, for the cheapest chain through
// them. The poses made here go to `made`, for the caller to free.
std::vector<const ob::State*> SpreadAlong(const RsSpace& space, ob::SpaceInformation& si,
                                          const std::vector<const ob::State*>& raw,
                                          std::vector<ob::State*>& made) {
    double total = 0.0;
    for (std::size_t k = 0; k + 1 < raw.size(); ++k)
        total += space.CurveLength(raw[k], raw[k + 1]);
    const double spacing = std::max(kShortcutSpacing, total / double(kMostShortcutPoses));
    std::vector<const ob::State*> dense{raw.front()};
    for (std::size_t k = 0; k + 1 < raw.size(); ++k) {
        const double d = space.CurveLength(raw[k], raw[k + 1]);
        const int n = std::max(1, int(std::ceil(d / spacing)));
        for (int j = 1; j < n; ++j) {
            ob::State* s = si.allocState();
            space.interpolate(raw[k], raw[k + 1], double(j) / double(n), s);
            made.push_back(s);
            dense.push_back(s);
        }
        dense.push_back(raw[k + 1]);
    }
    return dense;
}

}  // namespace

DrivePath PathPlanner::Curve(const PlanPose& from, const PlanPose& to, float turningRadius) {
    auto space = std::make_shared<RsSpace>(double(turningRadius));
    ob::RealVectorBounds bounds(2);
    bounds.setLow(-1e4);
    bounds.setHigh(1e4);
    space->setBounds(bounds);
    ob::SpaceInformation si(space);
    ob::State* a = si.allocState();
    ob::State* b = si.allocState();
    ToState(from, a);
    ToState(to, b);
    DrivePath path = Densify(*space, si, {a, b}, double(turningRadius));
    si.freeState(a);
    si.freeState(b);
    return path;
}

PlanOutcome PathPlanner::Plan(const PlanRequest& request, const PoseChecker& checker,
                              std::vector<std::string>* warnings) {
    RouteOmplMessages();
    const WarningsTo sink(warnings);
    PlanOutcome outcome;
    const std::function<bool()> cancelled = [&request] {
        return request.cancel && request.cancel->load(std::memory_order_relaxed);
    };
    const double rho = std::max(double(request.turningRadius), 0.5);
    auto space = std::make_shared<RsSpace>(rho);
    ob::RealVectorBounds bounds(2);
    // OMPL's x is the world's Z, its y the world's X.
    bounds.setLow(0, std::min(request.areaMin.y, request.areaMax.y));
    bounds.setHigh(0, std::max(request.areaMin.y, request.areaMax.y));
    bounds.setLow(1, std::min(request.areaMin.x, request.areaMax.x));
    bounds.setHigh(1, std::max(request.areaMin.x, request.areaMax.x));
    space->setBounds(bounds);
    uint64_t samplerSeed = request.seed;
    space->setStateSamplerAllocator([&samplerSeed](const ob::StateSpace* s) {
        return std::make_shared<SeededSampler>(s, samplerSeed);
    });
    auto si = std::make_shared<ob::SpaceInformation>(space);
    const Walker walker{*space, *si, checker, rho,
                        1.0 + double(checker.car().ReachFromAxle()) / rho};
    si->setStateValidityChecker(std::make_shared<CheckerValidity>(si, &walker));
    si->setMotionValidator(std::make_shared<CheckerMotion>(si, &walker));
    si->setup();

    ob::State* start = si->allocState();
    ToState(request.start, start);
    std::vector<ob::State*> goals;
    std::vector<int> goalIndex;
    for (std::size_t i = 0; i < request.goals.size(); ++i) {
        ob::State* g = si->allocState();
        ToState(request.goals[i], g);
        if (walker.Valid(g)) {
            goals.push_back(g);
            goalIndex.push_back(int(i));
        } else {
            si->freeState(g);
        }
    }
    const auto finish = [&] {
        si->freeState(start);
        for (ob::State* g : goals)
            si->freeState(g);
    };
    if (!walker.Valid(start) || goals.empty()) {
        finish();
        return outcome;
    }

    const auto consider = [&](const std::vector<const ob::State*>& states, bool direct) {
        DrivePath path = Densify(*space, *si, states, rho);
        const float cost = CostOf(path, request);
        ++outcome.attemptsFound;
        if (outcome.path && cost >= outcome.cost)
            return;
        outcome.cost = cost;
        outcome.path = std::move(path);
        outcome.direct = direct;
        outcome.goal = -1;
        for (std::size_t i = 0; i < goals.size(); ++i)
            if (si->distance(states.back(), goals[i]) < 1e-6)
                outcome.goal = goalIndex[i];
    };

    // A single curve, when it is clear, is the shortest drive there is.
    for (ob::State* g : goals)
        if (walker.Walk(start, g))
            consider({start, g}, true);

    if (!outcome.path) {
        for (int attempt = 0; attempt < request.attempts && !cancelled(); ++attempt) {
            const uint32_t seed = request.seed * 2654435761u + uint32_t(attempt) * 40503u + 1u;
            samplerSeed = seed;
            std::optional<og::PathGeometric> found =
                SampledDrive(si, start, goals, seed, rho, request.iterations, cancelled);
            if (!found) {
                if (request.stopAtFailedAttempt && !outcome.path)
                    break;
                continue;
            }
            const std::vector<const ob::State*> raw(found->getStates().begin(),
                                                    found->getStates().end());
            std::vector<ob::State*> spread;
            const std::vector<const ob::State*> dense = SpreadAlong(*space, *si, raw, spread);
            consider(Cheapest(walker, dense, request), false);
            for (ob::State* s : spread)
                si->freeState(s);
        }
    }
    finish();
    if (cancelled())
        return PlanOutcome{};
    return outcome;
}

}  // namespace game
