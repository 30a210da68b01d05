// Fuzz target: the automation console's line parser. One input is a console script; a
// freshly launched headless game (its store in a scratch folder, emptied before every input)
// runs it line by line, exactly as `spoton --headless` reads standard input.
//
// Promises checked on every line: the console never crashes; every answer is one line of
// JSON with a boolean "ok" (and an "error" text when false); a failed command leaves the
// store as it was and runs no frame.
//
// Time commands still run the game, but an input gets at most kFrameBudget frames of it;
// frames asked for beyond that are skipped, so `wait 36000` costs microseconds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"

namespace {

using spoton_fuzz::Check;

// Frames of game one input may run: 15 s of play, enough to leave the splash and drive.
constexpr long long kFrameBudget = 900;

// The store's folder for this process, emptied before every input.
spoton_fuzz::ScratchFolder& Scratch() {
    static spoton_fuzz::ScratchFolder folder("spoton-console-fuzz");
    return folder;
}

void CheckAnswer(const std::string& answer, bool* ok) {
    Check(answer.find('\n') == std::string::npos, "an answer is a single line");
    const auto json = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    Check(json.is_object(), "an answer is a JSON object");
    Check(json.contains("ok") && json["ok"].is_boolean(), "an answer has a boolean \"ok\"");
    *ok = json["ok"].get<bool>();
    if (!*ok)
        Check(json.contains("error") && json["error"].is_string(), "a failure says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEchoToStderr(false);
    Scratch().Empty();

    long long frames = 0;
    app::GameApp* game = nullptr;
    app::GameOptions options;
    options.headless = true;
    options.dataDir = Scratch().path();
    options.seed = 7;
    app::GameApp app(options, [&] {
        if (frames++ < kFrameBudget)
            game->engine().Tick(engine::Engine::kHeadlessFrameNanos);
    });
    game = &app;
    app.Launch();

    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty() && !app.console().quitRequested()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);

        auto& prefs = app.engine().Get<engine::Prefs>();
        const auto storeBefore = prefs.Dump();
        const int64_t frameBefore = app.engine().time().frameCount();
        const auto answer = app.console().Execute(line);
        if (!answer)
            continue;
        bool ok = false;
        CheckAnswer(*answer, &ok);
        if (!ok) {
            Check(prefs.Dump() == storeBefore, "a failed command leaves the store alone");
            Check(app.engine().time().frameCount() == frameBefore,
                  "a failed command runs no frame");
        }
    }
    engine::Log::TakeLines();
    return 0;
}
