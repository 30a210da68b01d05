#include <fstream>
#include <iostream>

#include "app/line_reader.h"
#include "app/runners.h"
#include "content/audio/sound_bank.h"
#include "engine/core/log.h"

namespace app {

int RunHeadless(const RunOptions& options) {
    // Declared before the game: the renderer it may make outlives the engine using it.
    HeadlessScreenshots screenshots;
    GameApp* appPtr = nullptr;
    GameApp game(options.game,
                 [&appPtr] { appPtr->engine().Tick(engine::Engine::kHeadlessFrameNanos); });
    appPtr = &game;
    // Nothing is heard headless (the silent backend): the clips need their lengths only.
    content::SoundBank::Of(game.engine()).SetLengthsOnly(true);
    game.console().AddCommand(
        "screenshot",
        [&screenshots, &game](const Console::Args& a,
                              Console::Json& out) -> std::optional<std::string> {
            if (a.words.size() != 1)
                return "usage: screenshot FILE";
            const std::string path(a.words[0]);
            if (auto error = screenshots.Take(game, path))
                return error;
            out["path"] = path;
            return std::nullopt;
        });
    game.Launch();

    std::ifstream file;
    if (options.script) {
        file.open(*options.script, std::ios::binary);
        if (!file) {
            engine::Log::Error("cannot read script " + options.script->string());
            return 2;
        }
    }
    std::istream& in = options.script ? static_cast<std::istream&>(file) : std::cin;
    LineReader reader(in, Console::kMaxLineBytes);
    std::string line;
    while (!game.console().quitRequested()) {
        const LineReader::Result read = reader.Next(line);
        if (read == LineReader::Result::End)
            break;
        const std::optional<std::string> answer = read == LineReader::Result::TooLong
                                                      ? Console::LineTooLongAnswer()
                                                      : game.console().Execute(line);
        if (answer) {
            std::cout << *answer << '\n';
            std::cout.flush();
        }
    }
    // End of input is a quit: the store is flushed on the way out.
    if (!game.console().quitRequested())
        game.console().Execute("quit");
    return 0;
}

}  // namespace app
