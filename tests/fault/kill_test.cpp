// The game killed with SIGKILL at random (seeded) moments of a scripted play session:
// buying in the garage, winning level 1 and its doubled reward, streams of `store set`. On every
// relaunch the store file passes SQLite's integrity check (read from outside, after the game is
// dead), the game opens it without complaint, and it holds every write the console acknowledged:
// each `store set` answered, and every value the game reported (`store get`, `store dump`).
//
// What the game was doing when it died may or may not have reached the file. A `store set`
// in flight may have landed or not; a game step in flight (a click, frames running) may
// have written any of the game's keys, but never takes back an unlocked level or an owned
// car. Everything else must be exactly as acknowledged.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "game_child.h"
#include "store_file.h"

using nlohmann::json;
using spoton_fault::GameChild;
using spoton_fault::ScratchDir;

namespace {

// Keys only the `store set` streams write; their values grow over the whole test.
constexpr int kStreamKeys = 8;
constexpr int kStreamLength = 40;  // `store set` lines sent at once
// The kill falls on one of the next kMaxCommands commands (about one round of play), up to
// kMaxDelayMicros after it was sent, plus kMaxDelayMicrosPerSecond for each second a `wait`
// runs (the game's own writes at a win happen deep inside one).
constexpr int kMaxCommands = 80;
constexpr double kMaxDelayMicros = 2000;
constexpr double kMaxDelayMicrosPerSecond = 3000;

std::string StreamKey(int i) {
    return "FaultStream" + std::to_string(i);
}

// Flags the game only ever sets: once acknowledged as 1 they stay 1, whatever was in flight.
bool IsOneWayFlag(const std::string& key, const json& value) {
    if (value != 1)
        return false;
    for (const char* prefix : {"FirstRun", "Levels", "Vehicles"})
        if (key.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// What the game was doing when it was killed.
struct InFlight {
    bool gameStep = false;                       // a command that runs the game or clicks
    std::map<std::string, std::set<json>> sets;  // `store set` values sent, unanswered
};

// The acknowledged store, and the session that keeps it up to date.
class Session {
  public:
    Session(GameChild& game, std::mt19937& rng, json& acknowledged, int64_t& nextStreamValue)
        : game_(game), acknowledged_(acknowledged), nextStreamValue_(nextStreamValue) {
        countdown_ = std::uniform_int_distribution<int>(0, kMaxCommands - 1)(rng);
        delayShare_ = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    }

    bool killed() const { return killed_; }
    // The command the kill fell on ("" before the kill).
    const std::string& killedAt() const { return killedAt_; }
    const InFlight& inFlight() const { return inFlight_; }

    // A command that writes nothing (a query or an input change).
    json Query(const std::string& line) { return Run(line, false); }
    // A command that runs the game (clicks, frames): it may write any of the game's keys.
    // The store dump after it is what the game reports it wrote. A click that lands on a
    // full-screen ad answers the ad first (closed, or a video watched to the end).
    json Step(const std::string& line) {
        json answer = Run(line, true);
        if (answer.is_object() && answer["error"] == "covered by an ad") {
            if (Run("ad close", true)["ok"] != true)
                Run("ad finish", true);
            answer = Run(line, true);
        }
        Run("store dump", false, /*bookkeeping=*/true);
        return answer;
    }

    // kStreamLength `store set` lines at once, over the stream keys.
    void Stream() {
        if (killed_)
            return;
        std::vector<std::pair<std::string, int64_t>> sets;
        std::string bytes;
        for (int i = 0; i < kStreamLength; ++i) {
            const int64_t value = nextStreamValue_++;
            sets.emplace_back(StreamKey(int(value % kStreamKeys)), value);
            bytes += "store set " + sets.back().first + " " + std::to_string(value) + "\n";
        }
        std::vector<json> answers;
        if (countdown_-- == 0) {
            game_.SendRaw(bytes);
            killedAt_ = "store set stream";
            KillAfterDelay(kMaxDelayMicros);
            answers = game_.DrainAnswers();
        } else {
            game_.SendRaw(bytes);
            for (std::size_t i = 0; i < sets.size(); ++i)
                answers.push_back(game_.ReadAnswer());
        }
        for (std::size_t i = 0; i < sets.size(); ++i) {
            if (i < answers.size() && answers[i].is_object() && answers[i]["ok"] == true) {
                acknowledged_[sets[i].first] = sets[i].second;
            } else {
                inFlight_.sets[sets[i].first].insert(sets[i].second);
            }
        }
        if (!killed_) {
            ASSERT_TRUE(inFlight_.sets.empty()) << "every `store set` of a stream is answered";
        }
    }

  private:
    // `bookkeeping`: a query of the test's own, not part of the play; the kill never falls
    // on it.
    json Run(const std::string& line, bool gameStep, bool bookkeeping = false) {
        if (killed_)
            return nullptr;
        json answer;
        if (!bookkeeping && countdown_-- == 0) {
            game_.SendRaw(line + "\n");
            killedAt_ = line;
            double most = kMaxDelayMicros;
            if (line.rfind("wait ", 0) == 0)
                most += kMaxDelayMicrosPerSecond * std::stod(line.substr(5));
            KillAfterDelay(most);
            const auto late = game_.DrainAnswers();
            // Even when it answered, what a game step wrote was never reported (the store
            // dump after it did not run).
            inFlight_.gameStep = gameStep;
            if (late.empty()) {
                if (const auto set = ParseSet(line))
                    inFlight_.sets[set->first].insert(set->second);
                return nullptr;
            }
            answer = late.front();  // it answered before it died: acknowledged
        } else {
            answer = game_.Send(line);
        }
        EXPECT_TRUE(answer.is_object()) << "no answer to: " << line;
        if (answer.is_object() && answer["ok"] == true)
            Acknowledge(line, answer);
        return answer;
    }

    void KillAfterDelay(double mostMicros) {
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(delayShare_ * mostMicros)));
        game_.Kill();
        killed_ = true;
    }

    static std::optional<std::pair<std::string, int64_t>> ParseSet(const std::string& line) {
        if (line.rfind("store set ", 0) != 0)
            return std::nullopt;
        const std::string rest = line.substr(10);
        const auto space = rest.find(' ');
        return std::make_pair(rest.substr(0, space), std::stoll(rest.substr(space + 1)));
    }

    void Acknowledge(const std::string& line, const json& answer) {
        if (const auto set = ParseSet(line)) {
            acknowledged_[set->first] = set->second;
        } else if (line == "store dump") {
            acknowledged_ = answer["store"];
        } else if (line.rfind("store get ", 0) == 0 && !answer["value"].is_null()) {
            acknowledged_[line.substr(10)] = answer["value"];
        }
    }

    GameChild& game_;           // the game under test
    json& acknowledged_;        // the store as the console acknowledged it (key -> value)
    int64_t& nextStreamValue_;  // the next value a stream writes; grows over the whole test
    int countdown_ = 0;         // commands left before the one the kill falls on
    double delayShare_ = 0.0;   // when after sending it the kill comes, as a share of the most
    bool killed_ = false;       // the kill has fallen; no more commands go out
    std::string killedAt_;      // see killedAt()
    InFlight inFlight_;         // what was under way at the kill
};

// One round of play: a stream, a purchase in the garage, level 1 won, its reward doubled,
// and back home.
void PlayRound(Session& s, int round) {
    s.Stream();
    s.Query("store dump");
    // Buying: the next car not owned yet, paid to the coin.
    const int steps = 1 + round % 5;
    for (int i = 0; i < steps; ++i)
        s.Step("click Next");
    const json price = s.Query("inspect PriceText");
    if (price.is_object() && price["text"].is_string()) {
        const std::string text = price["text"];
        if (text.rfind("Price ", 0) == 0)
            s.Query("store set CC " + text.substr(6));
    }
    s.Step("click BuyButton");  // refused when the car is owned already
    s.Query("store get CC");
    s.Query("store get Vehicles" + std::to_string(steps));
    for (int i = 0; i < steps; ++i)
        s.Step("click Prev");
    s.Query("store dump");
    // Winning level 1: straight into the bay, then the reward.
    s.Step("click OnPlay");
    s.Step("click LevelButton0");
    s.Step("wait 0.5");
    s.Query("drive 1 0");
    for (int i = 0; i < 300 && !s.killed(); ++i) {
        if (s.Query("vehicle")["kinematic"] == true)
            break;
        s.Step("wait 0.25");
    }
    s.Query("drive 0 0");
    s.Step("wait 10.2");
    s.Query("store get CC");
    s.Query("store get Levels1");
    // The reward: the level's coins doubled by a rewarded video watched to the end.
    s.Step("click OnClickDoubleCoins");
    s.Step("ad finish");
    s.Step("wait 0.1");
    s.Query("store get CC");
    s.Step("click OnHome#1");
    s.Step("wait 0.5");
    s.Query("store dump");
}

// The store after a kill against what was acknowledged before it.
void ExpectHeld(const json& found, const json& acknowledged, const InFlight& inFlight) {
    for (const auto& [key, value] : acknowledged.items()) {
        SCOPED_TRACE(key);
        const auto pending = inFlight.sets.find(key);
        if (!found.contains(key)) {
            ADD_FAILURE() << "an acknowledged key is gone";
            continue;
        }
        const json& now = found[key];
        if (now == value)
            continue;
        if (pending != inFlight.sets.end() && pending->second.count(now))
            continue;  // a `store set` in flight landed
        if (inFlight.gameStep && !IsOneWayFlag(key, value))
            continue;  // the game step in flight wrote it
        ADD_FAILURE() << "holds " << now << ", acknowledged " << value;
    }
    for (const auto& [key, value] : found.items()) {
        if (acknowledged.contains(key))
            continue;
        const auto pending = inFlight.sets.find(key);
        EXPECT_TRUE(inFlight.gameStep ||
                    (pending != inFlight.sets.end() && pending->second.count(value)))
            << "a key nobody acknowledged or had in flight: " << key << " = " << value;
    }
}

void KillAndRelaunch(int kills, uint32_t seed) {
    ScratchDir dir;
    std::mt19937 rng(seed);
    json acknowledged = json::object();
    int64_t nextStreamValue = 1;
    int round = 0;
    std::map<std::string, int> killedAt;  // how often the kill fell on each command
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " of " + std::to_string(kills));
        GameChild game(dir.path(), {.extraArgs = {"--seed", "3"}});
        // The store opened without complaint and the game sees what the file holds.
        EXPECT_EQ(spoton_fault::StoreLogLines(game.Send("log")), std::vector<std::string>{});
        const json opened = game.Send("store dump");
        ASSERT_TRUE(opened.is_object()) << "the game starts after a kill";
        if (k > 0) {
            EXPECT_EQ(opened["store"], acknowledged) << "the game sees the file's values";
        }
        acknowledged = opened["store"];

        Session session(game, rng, acknowledged, nextStreamValue);
        session.Step("wait 3.2");  // the splash, then the garage (seeds a fresh store)
        while (!session.killed())
            PlayRound(session, round++);

        const auto report = spoton_fault::InspectStoreFile(spoton_fault::StoreFileIn(dir.path()));
        if (!report.opened && acknowledged.empty() &&
            !std::filesystem::exists(spoton_fault::StoreFileIn(dir.path())))
            continue;  // killed before the store file was even made
        ASSERT_TRUE(report.opened) << report.error;
        ASSERT_EQ(report.integrity, "ok");
        SCOPED_TRACE("killed during: " + session.killedAt());
        ExpectHeld(report.rows, acknowledged, session.inFlight());
        ++killedAt[session.killedAt()];
        if (::testing::Test::HasFailure())
            return;
        acknowledged = report.rows;
    }
    std::cout << "kill -9: " << kills << " kills over " << round << " rounds; they fell on:";
    for (const auto& [line, count] : killedAt)
        std::cout << " [" << line << "] x" << count;
    std::cout << "\n";
}

}  // namespace

TEST(KillNine, EveryRelaunchFindsASoundStoreWithEveryAcknowledgedWrite) {
    KillAndRelaunch(10, 4);
}

#ifdef SPOTON_LONG_TESTS
TEST(KillNineLong, EveryRelaunchFindsASoundStoreWithEveryAcknowledgedWrite) {
    KillAndRelaunch(1000, 77);
}
#endif
