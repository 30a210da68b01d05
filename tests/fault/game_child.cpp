/*
 * Starts the game with its standard input and output on two pipes and talks to it line by line.
 * Commands go straight to the input pipe, while output is gathered in one buffer from which whole
 * lines are cut and parsed. pid_ is the state the rest hangs on: it is above 0 until the process
 * is reaped, and Kill, CloseAndWait and the /proc readers test it before they touch the process.
 * The destructor kills what still runs, then closes the pipes.
 */
#include "game_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifndef SPOTON_BINARY
#error "SPOTON_BINARY must name the game binary"
#endif

namespace spoton_fault {

namespace {

// In the child before exec: root's rights over file permissions leave the bounding set, so
// the game starts without them (exec gives root only what the bounding set holds).
bool DropFileRights() {
    if (::geteuid() != 0)
        return true;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    return true;
}

}  // namespace

GameChild::GameChild(const std::filesystem::path& dataDir, GameChildOptions options) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the game; holding a write end of its own
    // input, it would never see that input end. The dup2 copies lack the flag and survive exec.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> args{SPOTON_BINARY, "--headless", "--data-dir", dataDir.string()};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = options.stderrFile.empty() ? "/dev/null" : options.stderrFile;

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        // _exit skips the exit handlers and buffers copied from the test process. The closed
        // output makes the first Send return null, and CloseAndWait then gives 126.
        if (options.plainFileRights && !DropFileRights())
            ::_exit(kCannotDropRights);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    ::signal(SIGPIPE, SIG_IGN);
}

GameChild::~GameChild() {
    Kill();
    if (in_ >= 0)
        ::close(in_);
    if (out_ >= 0)
        ::close(out_);
}

void GameChild::SendRaw(std::string_view bytes) {
    std::size_t sent = 0;
    while (in_ >= 0 && sent < bytes.size()) {
        const ssize_t n = ::write(in_, bytes.data() + sent, bytes.size() - sent);
        // SIGPIPE is ignored, so writing to a dead game gives -1 here and the rest is dropped;
        // ReadAnswer then meets the end of output.
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

bool GameChild::ReadMore(bool wait) {
    pollfd p{out_, POLLIN, 0};
    const int timeoutMs =
        wait ? int(std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerTimeout).count())
             : 0;
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    buffer_.append(chunk, std::size_t(n));
    return true;
}

nlohmann::json GameChild::ReadAnswer() {
    for (;;) {
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            const std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            // A line that is not JSON gives a discarded value, which is_null() does not report as
            // null.
            return nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        }
        if (!ReadMore(/*wait=*/true)) {
            Kill();  // dead, or hung: either way it answers no more
            return nullptr;
        }
    }
}

// Answers still unread from an earlier SendRaw come first, so read those before relying on the
// reply.
nlohmann::json GameChild::Send(std::string_view line) {
    std::string bytes(line);
    bytes += '\n';
    SendRaw(bytes);
    return ReadAnswer();
}

std::vector<nlohmann::json> GameChild::DrainAnswers() {
    while (ReadMore(/*wait=*/false)) {
    }
    std::vector<nlohmann::json> answers;
    for (auto nl = buffer_.find('\n'); nl != std::string::npos; nl = buffer_.find('\n')) {
        answers.push_back(nlohmann::json::parse(buffer_.substr(0, nl), nullptr, false));
        buffer_.erase(0, nl + 1);
    }
    return answers;
}

void GameChild::Kill() {
    // kill() with pid -1 would signal every process the test may reach, so a reaped child must
    // stop here.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    Reap();
}

int GameChild::Reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

int GameChild::CloseAndWait() {
    // The end of input is what tells the game to quit, so it has to come before the blocking wait.
    // A repeated call returns the stored code.
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    return pid_ > 0 ? Reap() : exitCode_;
}

std::optional<long> GameChild::MemoryKiB(std::string_view field) const {
    if (pid_ <= 0)
        return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The colon makes the name match whole: "Vm" does not match "VmRSS:   5120 kB", while
        // "VmRSS" gives 5120.
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 &&
            line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return std::nullopt;
}

std::optional<long long> GameChild::BytesRead() const {
    if (pid_ <= 0)
        return std::nullopt;
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    for (std::string line; std::getline(io, line);) {
        if (line.rfind("rchar:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

}  // namespace spoton_fault
