#pragma once
// Runs the game binary headless as a child process and talks to its console over pipes,
// one command line in, one JSON answer line out.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace spoton_test {

class GameProcess {
  public:
    // Starts `spoton --headless --data-dir DIR` plus `extraArgs`.
    GameProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs = {});
    // How else to start it: windowed (`spoton --console`, the console on standard input
    // while the window plays in real time between commands), with more environment.
    struct Launch {
        bool headless = true;
        std::vector<std::pair<std::string, std::string>> environment;  // set in the child
    };
    GameProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs,
                Launch launch);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends one line and returns the parsed answer (a null json when the game died).
    nlohmann::json Send(const std::string& line);
    // Sends raw bytes (may hold NUL bytes and newlines) without waiting for answers.
    void SendRaw(const std::string& bytes);
    // Reads one answer line.
    nlohmann::json ReadAnswer();
    // Kills the process with SIGKILL and reaps it.
    void Kill();
    // Closes its input and waits for it to end; returns its exit status (as waitpid).
    int CloseAndWait();

  private:
    pid_t pid_ = -1;
    int in_ = -1;   // our end of the child's stdin
    int out_ = -1;  // our end of the child's stdout
    std::string buffer_;
};

// With the garage's level grid open: turns it to the page that holds level button `index`
// (0-based) by its page tabs, as a player looks for a level. False when no tab shows it.
bool TurnGridToLevel(GameProcess& game, int index);

// Answers whatever full-screen ad is on show, as a player closing it would: an interstitial
// or a rewarded ad is closed, a video skipped (or, with `watchVideos`, watched to its end).
void AnswerAd(GameProcess& game, bool watchVideos = false);

// From the garage, opens level `index` (0-based) as a player does: Play, the grid's page
// that holds it, its button, the ad that may follow answered; then waits for the driving
// scene and `settle` seconds more. A level past the first is unlocked in the store first.
// Fails the calling test (a fatal failure: check HasFatalFailure or ASSERT_NO_FATAL_FAILURE)
// when a step does not work.
void EnterFromGrid(GameProcess& game, int index, double settle = 0.5);

// A fresh empty folder under the system temp folder, removed when this goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace spoton_test
