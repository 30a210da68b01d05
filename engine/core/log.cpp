/*
 * Gathers lines from any thread in one process-wide state: Write prints and buffers them,
 * TakeLines empties the buffer, and one mutex guards both the buffer and the echo flag.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {
// The process's log (see log.h for why it is not an engine's).
struct LogState {
    std::mutex lock;  // writers may be on any thread
    std::deque<std::string> lines;
    bool echo = true;
};
LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::string text = std::string(Prefix(level)) + std::string(line);
    const std::lock_guard<std::mutex> hold(s.lock);
    // Printing under the lock keeps standard error in the same order as the buffer.
    if (s.echo) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    s.lines.push_back(std::move(text));
    while (s.lines.size() > kBufferedLines)
        s.lines.pop_front();
}

std::vector<std::string> Log::TakeLines() {
    LogState& s = State();
    const std::lock_guard<std::mutex> hold(s.lock);
    // Copying and clearing happen under one lock, so a line written meanwhile waits for the next
    // call.
    std::vector<std::string> out(s.lines.begin(), s.lines.end());
    s.lines.clear();
    return out;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.echo = echo;
}

}  // namespace engine
