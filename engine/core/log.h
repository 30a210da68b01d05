#pragma once
// Process-wide log. Every line goes to standard error at once and into a bounded buffer
// that the automation console's `log` command drains. Safe to call from any module; it
// never throws.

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
