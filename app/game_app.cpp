/*
 * Builds one running game in a fixed order: the preferences and the device first, then the game's
 * modules and scenes, then the level editor, and last the console with its commands. The engine
 * owns the services, and the commands reach them through a reference to it. Construction loads no
 * scene itself; that waits for the launch call.
 */
#include "app/game_app.h"

#include "app/autopilot_commands.h"
#include "app/control_commands.h"
#include "app/driving_aid_commands.h"
#include "app/editor_commands.h"
#include "app/game_commands.h"
#include "app/ui_commands.h"

#include <cstdlib>

#include "content/editor/level_editor.h"
#include "content/scenes/scene_registry.h"
#include "content/setup/game_modules.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/prefs/prefs.h"
#include "game/startup/scene_list.h"

namespace app {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, so the path does not start from an empty
    // folder name.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "spoton";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "spoton";
    return std::filesystem::path("spoton-data");
}

GameApp::GameApp(const GameOptions& options, Console::FrameDriver advanceFrame,
                 std::unique_ptr<engine::AudioBackend> audio,
                 std::unique_ptr<engine::DevicePlatform> platform)
    : options_(options), engine_(std::make_unique<engine::Engine>(options.seed)) {
    const std::filesystem::path dir =
        options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    engine_->Provide<engine::Prefs>(engine::Prefs::Open(dir));
    if (!platform)
        platform = std::make_unique<engine::RecordingPlatform>();
    auto& device =
        engine_->Provide<engine::Device>(std::make_unique<engine::Device>(std::move(platform)));
    // Set before the modules are installed, so an offline game is offline from their first look at
    // the device.
    device.SetNetworkReachable(!options_.offline);
    content::ModuleOptions modules;
    modules.audio = std::move(audio);
    modules.adFill = !options_.noAdFill;
    content::InstallGameModules(*engine_, std::move(modules));
    content::RegisterScenes(engine_->scenes());
    // The player's own levels live beside the progress store.
    content::LevelEditor::Install(*engine_, LevelsFolder(dir), EditorCheckMaker());
    // Takes a copy of the frame driver, because the editor's commands still need it; the last
    // registration moves it away.
    console_ = std::make_unique<Console>(*engine_, advanceFrame);
    RegisterGameCommands(*console_, *engine_);
    RegisterAutopilotCommands(*console_, *engine_, !options_.headless);
    RegisterUiCommands(*console_, *engine_);
    RegisterDrivingAidCommands(*console_, *engine_);
    RegisterControlCommands(*console_, *engine_);
    RegisterEditorCommands(*console_, *engine_, std::move(advanceFrame));
}

GameApp::~GameApp() {
    // The console's commands hold references to the engine, so the console goes first.
    console_.reset();
    engine_.reset();
}

void GameApp::Launch() {
    engine_->scenes().LoadNow(game::scenes::kSplashBuildIndex);
}

}  // namespace app
