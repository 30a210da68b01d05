#pragma once
// Process-wide log. Every line goes to standard error at once and into a bounded buffer
// that the automation console's `log` command drains. Safe to call from any module and
// any thread; it never throws.
//
// Unlike the engine's libraries and lists, the log stays one per process, on purpose: it
// is where the process reports, as its standard error is, and the lines come from code
// that has no engine to hand (the data readers, the store, the audio device, texture
// decoding, the planner's worker threads, start-up before any engine exists). It holds
// no game state: nothing an engine does depends on what another wrote, and only the
// console and tests read the buffer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Lines written since the last call (oldest first). At most kBufferedLines are kept;
    // older ones are dropped from the buffer (they were still printed).
    static std::vector<std::string> TakeLines();

    // Silences standard error (the buffer still fills). Tests and benchmarks use it.
    static void SetEchoToStderr(bool echo);

    static constexpr std::size_t kBufferedLines = 1000;
};

}  // namespace engine
