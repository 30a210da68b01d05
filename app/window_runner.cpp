// The windowed game: the game's window (game_window.h) in a real-time loop, and the
// console fed from --script (and from standard input with --console or when it is a pipe
// or a file).
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/game_window.h"
#include "app/line_reader.h"
#include "app/runners.h"
#include "app/ui_commands.h"
#include "app/window_events.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/ui/design_screen.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/log.h"
#include "engine/device/desktop_platform.h"
#include "engine/device/device.h"
#include "engine/render/renderer.h"

namespace app {
namespace {

// Longest frame the simulation takes in one step (a stall must not launch the car).
constexpr double kMaxFrameSeconds = 0.1;

// Lines from standard input, read on a helper thread and handed to the main loop.
class StdinLines {
  public:
    void Start() {
        thread_ = std::thread([this] {
            LineReader reader(std::cin, Console::kMaxLineBytes);
            std::string line;
            for (LineReader::Result read; (read = reader.Next(line)) != LineReader::Result::End;) {
                std::lock_guard lock(mutex_);
                lines_.push_back({line, read == LineReader::Result::TooLong});
            }
            eof_ = true;
        });
        thread_.detach();
    }
    // The next line; `tooLong`: it passed the console's limit and is to be refused.
    bool Pop(std::string& line, bool& tooLong) {
        std::lock_guard lock(mutex_);
        if (lines_.empty())
            return false;
        line = std::move(lines_.front().text);
        tooLong = lines_.front().tooLong;
        lines_.pop_front();
        return true;
    }
    bool finished() {
        std::lock_guard lock(mutex_);
        return eof_ && lines_.empty();
    }

  private:
    std::thread thread_;
    std::mutex mutex_;
    struct Line {
        std::string text;
        bool tooLong = false;
    };
    std::deque<Line> lines_;
    std::atomic<bool> eof_{false};
};

bool StdinIsPipeOrFile() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0)
        return false;
    return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode);
}

// Frames per second the real-time loop never exceeds (vsync usually holds it lower).
constexpr double kFrameCapHz = 120.0;

}  // namespace

struct HeadlessScreenshots::State {
    std::unique_ptr<GameWindow> window;  // made by the first screenshot
    std::string failure;                 // why no window could be had; empty when none failed
};

HeadlessScreenshots::HeadlessScreenshots() : state_(std::make_unique<State>()) {}
HeadlessScreenshots::~HeadlessScreenshots() = default;

std::optional<std::string> HeadlessScreenshots::EnsureWindow(GameApp& game) {
    if (!state_->failure.empty())
        return "not available: " + state_->failure;
    if (!state_->window) {
        // Without a display, SDL's off-screen driver still gives a GL context.
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (!display && !std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        auto window = std::make_unique<GameWindow>();
        std::string error;
        if (!window->Open(true, &error)) {
            window.reset();
            state_->failure = error.empty() ? std::string("no GL context") : error;
            return "not available: " + state_->failure;
        }
        state_->window = std::move(window);
        if (engine::Renderer* renderer = state_->window->renderer())
            game.engine().ProvideExternal<engine::Renderer>(renderer);
    }
    return std::nullopt;
}

std::optional<std::string> HeadlessScreenshots::Draw(GameApp& game) {
    if (auto error = EnsureWindow(game))
        return error;
    state_->window->Draw(game.engine().world());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return std::nullopt;
}

std::optional<std::string> HeadlessScreenshots::Take(GameApp& game, const std::string& path) {
    if (auto error = EnsureWindow(game))
        return error;
    auto error = state_->window->Screenshot(game.engine().world(), path);
    // Nobody reads the hidden window's events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return error;
}

int RunWindowed(const RunOptions& options) {
    GameWindow window;
    if (!window.Open(false))
        return 1;
    bool open = true;
    GameApp* appPtr = nullptr;
    // The window's sound is the real mixer (the silent recorder only when no device at all
    // opens, not even SDL's dummy one), and its device services are the desktop's: links
    // in the browser, vibration on the game controllers.
    std::unique_ptr<engine::AudioBackend> audio = engine::MixerAudioBackend::Open();
    if (!audio)
        engine::Log::Warning("audio: the game runs silent");
    // A console frame: events, one 1/60 s step, drawing. Scripts run the same on any machine.
    GameApp game(
        options.game,
        [&] {
            open = window.PollEvents(appPtr->engine().world()) && open;
            appPtr->engine().Tick(engine::Engine::kHeadlessFrameNanos);
            window.Draw(appPtr->engine().world());
        },
        std::move(audio), std::make_unique<engine::DesktopPlatform>());
    appPtr = &game;
    AddEventCommand(game.console(), window.sdlWindow(), window.input(), game.engine());
    if (window.renderer())
        game.engine().ProvideExternal<engine::Renderer>(window.renderer());
    game.console().AddCommand(
        "screenshot",
        [&window, &game](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            if (a.words.size() != 1)
                return "usage: screenshot FILE";
            const std::string path(a.words[0]);
            if (auto error = window.Screenshot(game.engine().world(), path))
                return error;
            out["path"] = path;
            return std::nullopt;
        });
    game.console().AddCommand(
        "window",
        [&window, &game](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            int w = 0, h = 0;
            if (a.words.size() == 2) {
                w = std::atoi(std::string(a.words[0]).c_str());
                h = std::atoi(std::string(a.words[1]).c_str());
            }
            if (a.words.size() != 2 || w < kMinWindowPixels || h < kMinWindowPixels ||
                w > kMaxWindowPixels || h > kMaxWindowPixels)
                return "usage: window W H (" + std::to_string(kMinWindowPixels) + " to " +
                       std::to_string(kMaxWindowPixels) + " px)";
            const engine::Vec2 size =
                window.Resize(w, h, engine::DesignScreen::Of(game.engine()));
            out["size"] = Console::Json::array({int(size.x), int(size.y)});
            return std::nullopt;
        });
    // In the window a video ends by itself once watched; headless runs wait for the console.
    game.engine().Get<engine::FullScreenAds>().SetAutoFinish(true);
    game.Launch();

    auto answer = [&](const std::string& line, bool tooLong = false) {
        if (auto out = tooLong ? Console::LineTooLongAnswer() : game.console().Execute(line)) {
            std::cout << *out << '\n';
            std::cout.flush();
        }
    };
    if (options.script) {
        std::ifstream file(*options.script, std::ios::binary);
        LineReader reader(file, Console::kMaxLineBytes);
        std::string line;
        for (LineReader::Result read; open && !game.console().quitRequested() &&
                                      (read = reader.Next(line)) != LineReader::Result::End;)
            answer(line, read == LineReader::Result::TooLong);
    }
    StdinLines stdinLines;
    const bool readStdin = options.consoleOnStdin || (!options.script && StdinIsPipeOrFile());
    if (readStdin)
        stdinLines.Start();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (open && !game.console().quitRequested()) {
        std::string line;
        if (readStdin) {
            bool tooLong = false;
            while (stdinLines.Pop(line, tooLong) && !game.console().quitRequested())
                answer(line, tooLong);
            if (!game.console().quitRequested() && stdinLines.finished())
                answer("quit");  // end of input is a quit
            if (game.console().quitRequested())
                break;
        }
        open = window.PollEvents(game.engine().world());
        if (window.paused()) {
            // Away from the game: no ticks (the time away is not played), few redraws.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!window.minimised())
                window.Draw(game.engine().world());
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        const double dt =
            std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        game.engine().TickSeconds(dt);
        window.Draw(game.engine().world());
        if (game.engine().Get<engine::Device>().quitRequested())
            break;
        // Without vsync (or with a fast display) the loop still rests between frames.
        const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(1.0 / kFrameCapHz));
        if (Clock::now() < next)
            std::this_thread::sleep_until(next);
    }
    if (!game.console().quitRequested())
        game.console().Execute("quit");
    return 0;
}

}  // namespace app
