#pragma once
// The game binary run headless as a child process for fault tests: one console command
// line in, one JSON answer line out, over pipes. Beyond what a QA script needs it can be
// killed at any moment, read for answers it wrote before it died, asked for its memory
// figures, and started without root's power over file permissions (tests run as root
// here, and a read-only store file means nothing to root).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace spoton_fault {

// How the game is started.
struct GameChildOptions {
    std::vector<std::string> extraArgs;  // after --headless --data-dir DIR; default none
    // Runs the game held to file permissions as a player's account is (root's
    // rights to override them dropped before the game starts). Default off.
    bool plainFileRights = false;
    // Where the game's standard error (its log) goes; empty (default): discarded.
    std::filesystem::path stderrFile;
};

class GameChild {
  public:
    // Exit code of a child that could not give up root's file rights (see GameChildOptions).
    static constexpr int kCannotDropRights = 126;
    // Longest wait for one answer before the game counts as hung (it is then killed).
    static constexpr std::chrono::seconds kAnswerTimeout{120};

    // Starts `spoton --headless --data-dir DIR` (the binary the tests were built with).
    explicit GameChild(const std::filesystem::path& dataDir, GameChildOptions options = {});
    ~GameChild();  // kills the game if it still runs
    GameChild(const GameChild&) = delete;
    GameChild& operator=(const GameChild&) = delete;

    // Sends one line and returns its answer; a null json when the game died or hung.
    nlohmann::json Send(std::string_view line);
    // Writes bytes to the game's input without waiting for answers.
    void SendRaw(std::string_view bytes);
    // The next answer line; a null json when the game died or hung.
    nlohmann::json ReadAnswer();
    // SIGKILL, then reaps the game. Answers it had written already stay readable through
    // DrainAnswers.
    void Kill();
    // After Kill: every whole answer line left in the pipe, oldest first.
    std::vector<nlohmann::json> DrainAnswers();
    // Closes the game's input (a quit) and waits for it to end. Returns the exit code, or
    // 128 + signal when it was killed by a signal.
    int CloseAndWait();

    // A memory figure of the running game from /proc/<pid>/status ("VmRSS", "VmHWM"), in
    // KiB; nothing when it cannot be read.
    std::optional<long> MemoryKiB(std::string_view field) const;
    // Bytes the running game has read so far from files and pipes ("rchar" of
    // /proc/<pid>/io); nothing when it cannot be read.
    std::optional<long long> BytesRead() const;
    bool running() const { return pid_ > 0; }

  private:
    // Reads more bytes into buffer_; false at end of input or after kAnswerTimeout.
    bool ReadMore(bool wait);
    int Reap();

    pid_t pid_ = -1;      // the game's process id; -1 once reaped
    int in_ = -1;         // our end of the game's standard input; -1 when closed
    int out_ = -1;        // our end of the game's standard output
    std::string buffer_;  // bytes read from the game that do not yet make a whole line
    int exitCode_ = -1;   // see CloseAndWait; -1 until reaped
};

}  // namespace spoton_fault
