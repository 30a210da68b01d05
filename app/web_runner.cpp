// The game in a web page: the same game, window and frame drawing as the desktop
// (game_window.h), with the browser's frame callback as the loop. The page
// (app/web/index.html, spoton_page.js) mounts the progress store's folder on the
// browser's persistent storage, then calls spoton_start; it reaches the console through
// spoton_command (window.spoton.command in the page) and feeds the device's tilt through
// spoton_set_tilt.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/game_window.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/device/browser_platform.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace app {
namespace {

// The progress store's folder; the page mounts it on IndexedDB before the game starts.
constexpr const char* kDataDir = "/spoton";
// Longest frame the simulation takes in one step (a stall must not launch the car).
constexpr double kMaxFrameSeconds = 0.1;
// Drawing resolution per CSS pixel at most: sharp on a phone, affordable for its GPU.
constexpr double kMaxPixelRatio = 2.0;
// Gravity, m/s², for the acceleration the tilt stands for.
constexpr float kGravity = 9.81f;

struct WebGame {
    GameWindow window;
    std::unique_ptr<GameApp> game;
    bool manual = false;  // frames advance only on console commands (tests)
    double lastSeconds = 0.0;
    std::string answer;     // the last console answer, read by the page
    std::string lastScene;  // the scene of the last frame
};

WebGame* web = nullptr;

// The canvas fills the page (CSS); its drawing buffer follows at a capped pixel ratio.
void FitCanvas(GameWindow& window) {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int w = std::max(1, int(std::lround(cssW * ratio)));
    const int h = std::max(1, int(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window.sdlWindow(), &cw, &ch);
    if (cw != w || ch != h)
        SDL_SetWindowSize(window.sdlWindow(), w, h);
}

// Tells the page the scene shown; entering a level takes the phone's pose at that moment
// as straight ahead.
void WatchScene(WebGame& g) {
    const std::string& scene = g.game->engine().scenes().active().name();
    if (scene == g.lastScene)
        return;
    g.lastScene = scene;
    EM_ASM(
        {
            if (Module["spotonScene"])
                Module["spotonScene"](UTF8ToString($0));
            if (UTF8ToString($0) == "GamePlay" && Module["spotonCalibrateTilt"])
                Module["spotonCalibrateTilt"]();
        },
        scene.c_str());
}

void Frame() {
    WebGame& g = *web;
    FitCanvas(g.window);
    g.window.PollEvents(g.game->engine().world());
    const double now = emscripten_get_now() / 1000.0;
    const double dt = std::clamp(now - g.lastSeconds, 0.0, kMaxFrameSeconds);
    g.lastSeconds = now;
    if (!g.manual)
        g.game->engine().TickSeconds(dt);
    WatchScene(g);
    g.window.Draw(g.game->engine().world());
}

void Start(bool manual) {
    web = new WebGame();  // lives as long as the page
    WebGame& g = *web;
    g.manual = manual;
    if (!g.window.Open(false)) {
        EM_ASM({
            if (Module["spotonFailed"])
                Module["spotonFailed"]("This browser cannot draw the game (WebGL 2 is needed).");
        });
        return;
    }
    FitCanvas(g.window);
    GameOptions options;
    options.dataDir = kDataDir;
    // A console frame: events, one 1/60 s step. The next frame callback draws it.
    g.game = std::make_unique<GameApp>(
        options,
        [] {
            web->window.PollEvents(web->game->engine().world());
            web->game->engine().Tick(engine::Engine::kHeadlessFrameNanos);
        },
        engine::MixerAudioBackend::Open(), std::make_unique<engine::BrowserPlatform>());
    if (engine::Renderer* renderer = g.window.renderer())
        g.game->engine().ProvideExternal<engine::Renderer>(renderer);
    g.game->console().AddCommand(
        "screenshot", [](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            if (a.words.size() != 1)
                return "usage: screenshot FILE";
            const std::string path(a.words[0]);
            if (auto error = web->window.Screenshot(web->game->engine().world(), path))
                return error;
            out["path"] = path;
            return std::nullopt;
        });
    // In the page a video ends by itself once watched, as in the desktop window.
    g.game->engine().Get<engine::FullScreenAds>().SetAutoFinish(true);
    g.game->Launch();
    g.lastSeconds = emscripten_get_now() / 1000.0;
    EM_ASM({
        if (Module["spotonStarted"])
            Module["spotonStarted"]();
    });
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace
}  // namespace app

extern "C" {

// app/web/library_spoton.js: links the runtime helpers SDL2's browser audio needs.
void spoton_link_runtime();

// Called by the page once the store's folder is mounted. `manual`: frames advance only on
// console commands (the page's ?manual), as in a headless run.
EMSCRIPTEN_KEEPALIVE void spoton_start(int manual) {
    spoton_link_runtime();
    if (!app::web)
        app::Start(manual != 0);
}

// One console line in, its JSON answer out ("" for blank and comment lines, and before
// the game has started). The answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* spoton_command(const char* line) {
    if (!app::web || !app::web->game)
        return "{\"ok\":false,\"error\":\"not available: the game has not started\"}";
    app::web->answer = app::web->game->console().Execute(line ? line : "").value_or("");
    return app::web->answer.c_str();
}

// The device's roll, degrees clockwise as the player sees the screen (after the page's
// calibration), fed to the tilt scheme as the acceleration of gravity it stands for; a
// non-finite value says the device reports no orientation.
EMSCRIPTEN_KEEPALIVE void spoton_set_tilt(float degrees) {
    if (!app::web || !app::web->game)
        return;
    auto* input = app::web->game->engine().Find<engine::Input>();
    if (!input)
        return;
    if (!std::isfinite(degrees)) {
        input->ClearAcceleration();
        return;
    }
    const float r = degrees * float(M_PI) / 180.0f;
    // Turned clockwise by r, gravity reads g·(−sin r, cos r, 0) in the screen's frame.
    input->SetAcceleration(engine::Vec3(-std::sin(r), std::cos(r), 0.0f) * app::kGravity);
}

}  // extern "C"

int main() {
    // The page mounts the store's folder and then calls spoton_start.
    EM_ASM({
        if (Module["spotonMain"])
            Module["spotonMain"]();
    });
    return 0;
}
