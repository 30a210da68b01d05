// Peak memory of the headless game through a scripted play session: the game binary runs as
// a child process over the console, and after each moment its resident memory (VmRSS) and
// its peak so far (VmHWM) are read from /proc. The session: launch (splash), the garage,
// the shop, level 1 driven and won, then every level of the game restarted onto and driven
// for a while, and home to the garage. The reference measured in the same run is the game
// just launched (splash only). Figures printed; nothing is asserted.
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/data/level_data.h"
#include "tests/fault/game_child.h"

namespace {

using nlohmann::json;
using spoton_fault::GameChild;

double MiB(long kib) {
    return double(kib) / 1024.0;
}

class Session {
  public:
    explicit Session(const std::filesystem::path& dir) : game_(dir) {}

    // A command; a click covered by a full-screen ad answers the ad first.
    json Send(const std::string& line) {
        json answer = game_.Send(line);
        if (answer.is_object() && answer["error"] == "covered by an ad") {
            if (game_.Send("ad close")["ok"] != true)
                game_.Send("ad finish");
            answer = game_.Send(line);
        }
        return answer;
    }
    void Sample(const std::string& moment) {
        const long rss = game_.MemoryKiB("VmRSS").value_or(0);
        const long hwm = game_.MemoryKiB("VmHWM").value_or(0);
        if (reference_ == 0)
            reference_ = hwm;
        std::printf("%-34s %10.1f %10.1f %10.2fx\n", moment.c_str(), MiB(rss), MiB(hwm),
                    reference_ ? double(hwm) / double(reference_) : 0.0);
    }
    GameChild& game() { return game_; }

  private:
    GameChild game_;      // the game binary, headless
    long reference_ = 0;  // VmHWM just after launch, KiB
};

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("spoton-memory-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        Session s(dir);
        std::printf("%-34s %10s %10s %11s\n", "moment", "RSS MiB", "peak MiB", "peak/launch");
        s.Send("scene");
        s.Sample("launched (splash; the reference)");
        s.Send("wait 3.2");
        s.Sample("garage");
        s.Send("click Customize");
        s.Send("click SpawnRims");
        s.Send("click Customize");
        s.Sample("garage shop opened and closed");
        s.Send("click OnPlay");
        s.Send("click LevelButton0");
        s.Send("wait 0.5");
        s.Sample("level 1 loaded");
        s.Send("drive 1 0");
        for (int i = 0; i < 300 && s.Send("vehicle")["kinematic"] != true; ++i)
            s.Send("wait 0.05");
        s.Send("drive 0 0");
        s.Send("wait 10.2");
        s.Sample("level 1 won");
        // Restart builds the selected level: every level of the game in turn.
        const int levels = int(content::LoadAllLevels().size());
        for (int k = 1; k < levels; ++k) {
            s.Send("store set SelectedLevel " + std::to_string(k));
            s.Send("click OnPause");
            s.Send("click Restart#0");
            s.Send("wait 0.1");
            s.Send("drive 1 0.3");
            s.Send("wait 3");
            s.Send("drive 0 0");
        }
        s.Sample("every level played (" + std::to_string(levels) + ")");
        s.Send("click OnPause");
        s.Send("click OnHome#0");
        s.Send("wait 1");
        s.Sample("back in the garage");
        s.Send("quit");
        s.game().CloseAndWait();
    }
    std::filesystem::remove_all(dir);
    std::printf("RSS: resident now; peak: VmHWM, the most resident so far.\n");
    return 0;
}
