// spoton: the game. Windowed by default; --headless runs the automation console only.
#include <CLI/CLI.hpp>
#include <cstdlib>

#include <cstdio>
#include <vector>
#include "app/editor_commands.h"
#include "app/game_app.h"
#include "app/runners.h"

// CLI11 fills in the options, then one of three ways is taken: a level file job that ends here,
// the headless run or the windowed run. The value returned is the exit code of the one that ran.
int main(int argc, char** argv) {
    CLI::App cli{"Spot On - drive, park, win."};
    app::RunOptions options;
    // Kept as plain strings so that empty can mean not given; they are copied into `options` only
    // after parsing.
    std::string dataDir, script;
    cli.add_flag("--headless", options.game.headless,
                 "no window, GL context or audio device; frames advance on console commands");
    cli.add_option("--data-dir", dataDir, "folder of the progress store");
    cli.add_option("--seed", options.game.seed, "seed of every random draw")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", script, "read console commands from this file")
        ->check(CLI::ExistingFile);
    cli.add_flag("--offline", options.game.offline, "start with no network connection");
    cli.add_flag("--no-ad-fill", options.game.noAdFill,
                 "the ad stand-ins start with nothing to serve");
    cli.add_flag("--console", options.consoleOnStdin,
                 "windowed: also read console commands from standard input");
    std::string importLevel;
    std::vector<std::string> exportLevel;
    cli.add_option("--import-level", importLevel,
                   "prove a level file winnable with every car and add it to your levels")
        ->check(CLI::ExistingFile);
    // Two values are demanded, so `exportLevel` is either empty or holds NAME and FILE, which the
    // indexing below relies on.
    cli.add_option("--export-level", exportLevel, "write your saved level NAME to the new FILE")
        ->expected(2)
        ->type_name("NAME FILE");
    // Returns from main with CLI11's own exit code on a bad option or --help, so nothing below
    // runs on half-parsed options.
    CLI11_PARSE(cli, argc, argv);
    if (!importLevel.empty() || !exportLevel.empty()) {
        // Level files in and out, without a window; the levels sit in the data folder.
        const std::filesystem::path dir =
            dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
        std::string message;
        // With both options given, the import runs and the export is passed over.
        const int code = !importLevel.empty()
                             ? app::ImportLevelFile(importLevel, dir, message)
                             : app::ExportLevelFile(exportLevel[0], exportLevel[1], dir, message);
        std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
        return code;
    }
    if (!dataDir.empty())
        options.game.dataDir = dataDir;
    // Left unset, the headless run reads its commands from standard input.
    if (!script.empty())
        options.script = script;
    return options.game.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
