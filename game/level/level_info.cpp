/*
 * Measures scaled time from the component's start, with a negative start time meaning not yet
 * started, and wraps text greedily at spaces.
 */
#include "game/level/level_info.h"

#include "engine/core/engine.h"

namespace game {

void LevelInfo::OnStart() {
    startTime_ = engine().time().time();
}

double LevelInfo::time() const {
    return startTime_ < 0.0 ? 0.0 : engine().time().time() - startTime_;
}

std::string WrapText(const std::string& text, std::size_t width) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        // The 1 is the joining space. At width 10, "park in the bay" breaks before "the", as 7 + 1
        // + 3 = 11, giving "park in" and "the bay".
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace game
