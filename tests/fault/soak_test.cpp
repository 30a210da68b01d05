// A soak: levels played back to back in one headless game by scripted drives: level 1
// driven into its bay and won, its coins doubled by a rewarded video, next, a drive on the
// next level, a restart onto another of the first levels, a drive there, home to the
// garage and back to level 1, over and over, ads answered as they come. The game's resident
// memory is read after every level; from the warm-up level on it stays flat. The game then
// quits cleanly: under the sanitizer build, LeakSanitizer checks the exit and turns any leak
// into a failed exit code (its report is printed).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fault_support.h"
#include "game_child.h"

using nlohmann::json;
using spoton_fault::GameChild;
using spoton_fault::ScratchDir;

namespace {

// Levels the restarts go round (the game has at least these).
constexpr int kLevelCount = 20;
// Most the resident memory may grow from the warm-up level to any later one, in KiB.
constexpr long kFlatToleranceKiB = 2048;

class Soak {
  public:
    explicit Soak(const ScratchDir& dir)
        : log_(dir.path() / "stderr.txt"), game_(dir.path() / "data", {.stderrFile = log_}) {}

    GameChild& game() { return game_; }
    const std::filesystem::path& log() const { return log_; }

    // Sends a command that must succeed. A click that lands on a full-screen ad answers
    // the ad first (closed, or a video watched to the end), as a player would.
    void Ok(const std::string& line) {
        json answer = game_.Send(line);
        if (answer.is_object() && answer["error"] == "covered by an ad") {
            if (game_.Send("ad close")["ok"] != true)
                game_.Send("ad finish");
            answer = game_.Send(line);
        }
        ASSERT_TRUE(answer.is_object()) << "the game died at: " << line;
        ASSERT_EQ(answer["ok"], true) << line << ": " << answer.dump();
    }

    // Level 1, straight into its bay; the reward counted, then the next level.
    void WinLevelOne() {
        Ok("drive 1 0");
        bool parked = false;
        for (int i = 0; i < 300 && !parked; ++i) {
            parked = game_.Send("vehicle")["kinematic"] == true;
            if (!parked)
                Ok("wait 0.05");
        }
        ASSERT_TRUE(parked) << "the car reaches level 1's finish";
        Ok("drive 0 0");
        Ok("wait 10.2");
        ASSERT_EQ(game_.Send("inspect LevelCompleted")["active"], true);
        Ok("click OnClickDoubleCoins");  // the reward: a rewarded video watched to the end
        game_.Send("ad finish");
        Ok("wait 0.1");
        Ok("click OnNext");
        Ok("wait 0.1");
    }

    // A short drive on the level in play.
    void DriveAbout(double steer) {
        Ok("drive 1 " + std::to_string(steer));
        Ok("wait 2");
        Ok("drive 0 0");
    }

    // The pause panel's restart, onto `level` (restart builds the selected level).
    void RestartOnto(int level) {
        Ok("store set SelectedLevel " + std::to_string(level));
        Ok("click OnPause");
        Ok("click Restart#0");
        Ok("wait 0.1");
    }

    // Home to the garage, then level 1 from the level grid.
    void HomeAndBackToLevelOne() {
        Ok("click OnPause");
        Ok("click OnHome#0");
        Ok("wait 0.5");
        ASSERT_EQ(game_.Send("scene")["name"], "Garage");
        Ok("click OnPlay");
        Ok("click LevelButton0");
        Ok("wait 0.5");
        ASSERT_EQ(game_.Send("scene")["name"], "GamePlay");
    }

    std::string LogTail() const {
        std::ifstream in(log_);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.size() > 8000 ? text.substr(text.size() - 8000) : text;
    }

  private:
    std::filesystem::path log_;  // the game's standard error
    GameChild game_;             // the game binary, headless
};

void PlayLevels(int levels, int warmUp) {
    ScratchDir dir;
    Soak soak(dir);
    soak.Ok("wait 3.2");
    soak.Ok("click OnPlay");
    soak.Ok("click LevelButton0");
    soak.Ok("wait 0.5");

    // The restarts go round the levels the warm-up has been to: a level's first visit keeps
    // what its build made for the next visit (meshes, colliders' corners, allocator pages),
    // so growth after the warm-up is memory kept by doing the same things over again.
    const int restartLevels = std::clamp((warmUp - 1) / 3, 1, kLevelCount - 1);

    std::vector<long> rss;  // KiB after each level
    auto played = [&] {
        rss.push_back(soak.game().MemoryKiB("VmRSS").value_or(0));
        return int(rss.size()) < levels;
    };
    for (int cycle = 0;; ++cycle) {
        ASSERT_NO_FATAL_FAILURE(soak.WinLevelOne());
        if (!played())
            break;
        ASSERT_NO_FATAL_FAILURE(soak.DriveAbout(0.4));
        ASSERT_NO_FATAL_FAILURE(soak.RestartOnto(1 + cycle % restartLevels));
        if (!played())
            break;
        ASSERT_NO_FATAL_FAILURE(soak.DriveAbout(-0.4));
        ASSERT_NO_FATAL_FAILURE(soak.HomeAndBackToLevelOne());
        if (!played())
            break;
    }
    const long peak = soak.game().MemoryKiB("VmHWM").value_or(0);
    soak.Ok("quit");
    const int exitCode = soak.game().CloseAndWait();
    EXPECT_EQ(exitCode, 0) << "a clean exit (no leak report):\n" << soak.LogTail();

    const long atWarmUp = rss[std::size_t(warmUp - 1)];
    const long highest = *std::max_element(rss.begin() + warmUp - 1, rss.end());
    std::cout << "soak: " << levels << " levels; resident KiB after level 1: " << rss.front()
              << ", level " << warmUp << ": " << atWarmUp << ", highest after: " << highest
              << ", last: " << rss.back() << "; peak (VmHWM): " << peak << "\n";
#ifdef SPOTON_SANITIZED_GAME
    std::cout << "soak: memory flatness not judged: the sanitizers' allocator holds freed memory\n";
#else
    EXPECT_LE(highest - atWarmUp, kFlatToleranceKiB)
        << "resident memory grows after level " << warmUp;
#endif
}

}  // namespace

TEST(Soak, ThirtyLevelsBackToBackKeepMemoryFlatAndLeakNothing) {
    PlayLevels(30, 10);
}

#ifdef SPOTON_LONG_TESTS
TEST(SoakLong, AThousandLevelsBackToBackKeepMemoryFlatAndLeakNothing) {
    PlayLevels(1000, 100);
}
#endif
