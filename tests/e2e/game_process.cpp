/*
 * Runs the game as a child process and talks to it over two pipes, a command line in and a line of
 * JSON back. Send writes and then blocks for one answer, so commands and answers must stay paired.
 * Bytes read past a newline wait in buffer_ for the next answer, and pid_ is positive only while a
 * child is still to be reaped. The free functions at the end build steps through the level grid
 * from such exchanges.
 */
#include "game_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#ifndef SPOTON_BINARY
#error "SPOTON_BINARY must name the game binary"
#endif

namespace spoton_test {

GameProcess::GameProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs)
    : GameProcess(dataDir, std::move(extraArgs), Launch{}) {}

GameProcess::GameProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs,
                         Launch launch) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // The game's log goes to stderr; keep the test output readable.
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, STDERR_FILENO);
        // The child must not keep the write end of its own input, or it would never see that input
        // end.
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        for (const auto& [name, value] : launch.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> args{SPOTON_BINARY, launch.headless ? "--headless" : "--console",
                                      "--data-dir", dataDir.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        // These pointers lead into the strings of args, which must not change from here until
        // execv.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // With the parent's copy of the output's write end left open, a read would hang after the
    // game's death instead of reporting the end.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // Writing to a dead game then returns an error, which SendRaw handles, instead of ending the
    // test process.
    signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
    if (pid_ > 0)
        Kill();
    if (in_ >= 0)
        close(in_);
    if (out_ >= 0)
        close(out_);
}

void GameProcess::SendRaw(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = write(in_, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

// Gives null when the output ends, and a discarded value, not an exception, for a line that is no
// JSON.
nlohmann::json GameProcess::ReadAnswer() {
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        }
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0)
            return nullptr;
        buffer_.append(chunk, std::size_t(n));
    }
}

nlohmann::json GameProcess::Send(const std::string& line) {
    SendRaw(line + "\n");
    return ReadAnswer();
}

void GameProcess::Kill() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// The end of its input is the game's signal to leave, and the wait for that has no time limit. The
// status is not decoded: exit code 1 comes back as 256. Clearing pid_ keeps the destructor from
// killing.
int GameProcess::CloseAndWait() {
    close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("spoton-e2e-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Looks before it clicks, so a button already on show costs no page turn; a page whose tab cannot
// be clicked ends the search.
bool TurnGridToLevel(GameProcess& game, int index) {
    const std::string button = "inspect LevelButton" + std::to_string(index);
    for (int page = 0;; ++page) {
        if (game.Send(button)["activeInHierarchy"] == true)
            return true;
        if (game.Send("click ShowLevelPage" + std::to_string(page))["ok"] != true)
            return false;
    }
}

void AnswerAd(GameProcess& game, bool watchVideos) {
    const nlohmann::json ads = game.Send("ads");
    if (ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true)
        game.Send("ad close");
    else if (ads["video"]["showing"] == true)
        game.Send(watchVideos ? "ad finish" : "ad skip");
}

void EnterFromGrid(GameProcess& game, int index, double settle) {
    // Level 0 needs no entry of its own here.
    if (index > 0)
        game.Send("store set Levels" + std::to_string(index) + " 1");
    ASSERT_EQ(game.Send("click OnPlay")["ok"], true);
    ASSERT_TRUE(TurnGridToLevel(game, index)) << index;
    ASSERT_EQ(game.Send("click LevelButton" + std::to_string(index))["ok"], true) << index;
    AnswerAd(game);
    // Allows up to 60 × 0.1 = 6 s of waits for the scene to load.
    for (int i = 0; i < 60 && game.Send("scene")["name"] != "GamePlay"; ++i)
        game.Send("wait 0.1");
    ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
    if (settle > 0)
        game.Send("wait " + std::to_string(settle));
}

}  // namespace spoton_test
