// The windowed game: an SDL2 window with an OpenGL 3.3 core context, the UI drawn with
// Dear ImGui draw lists, mouse clicks hit-tested against the UI, and the console fed from
// --script (and from standard input with --console or when it is a pipe or a file).
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/runners.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/window_fit.h"

namespace app {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontPixels = 64.0f;  // glyphs are rasterised once at this size
// Longest frame the simulation takes in one step (a stall must not launch the car).
constexpr double kMaxFrameSeconds = 0.1;

// Lines from standard input, read on a helper thread and handed to the main loop.
class StdinLines {
  public:
    void Start() {
        thread_ = std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
            eof_ = true;
        });
        thread_.detach();
    }
    bool Pop(std::string& line) {
        std::lock_guard lock(mutex_);
        if (lines_.empty())
            return false;
        line = std::move(lines_.front());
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
    std::deque<std::string> lines_;
    std::atomic<bool> eof_{false};
};

bool StdinIsPipeOrFile() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0)
        return false;
    return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode);
}

class Window {
  public:
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            engine::Log::Error(std::string("cannot start video: ") + SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow("Spot On", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            engine::Log::Error(std::string("cannot create an OpenGL 3.3 context: ") +
                               SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, gl_);
        SDL_GL_SetSwapInterval(1);
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels);
        if (!font_)
            font_ = io.Fonts->AddFontDefault();
        ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        return true;
    }
    ~Window() {
        if (ImGui::GetCurrentContext()) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl_)
            SDL_GL_DeleteContext(gl_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    engine::WindowFit Fit() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return engine::WindowFit(engine::Vec2(float(w), float(h)));
    }

    // Polls input; returns false when the window was closed.
    bool PollEvents(engine::World& world) {
        SDL_Event ev;
        bool open = true;
        while (SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT)
                open = false;
            if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT) {
                // Mouse coordinates are in window points; the fit works in drawable pixels.
                int ww = 1, wh = 1, dw = 1, dh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                SDL_GL_GetDrawableSize(window_, &dw, &dh);
                const engine::Vec2 px(float(ev.button.x) * float(dw) / float(ww),
                                      float(ev.button.y) * float(dh) / float(wh));
                engine::UiHitTest::ClickAt(world, Fit().ToDesign(px));
            }
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
        }
        return open;
    }

    void Draw(const engine::World& world) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const engine::WindowFit fit = Fit();
        const engine::Vec2 size = fit.windowSize();
        glViewport(0, 0, int(size.x), int(size.y));
        glClearColor(0.02f, 0.02f, 0.03f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine::UiPainter(font_).Draw(world, fit, *ImGui::GetBackgroundDrawList());
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window_);
    }

    // Writes the last drawn frame as a PNG. Returns an error text, or nothing.
    std::optional<std::string> Screenshot(const std::string& path) const {
        const engine::Vec2 size = Fit().windowSize();
        const int w = int(size.x), h = int(size.y);
        if (w <= 0 || h <= 0)
            return "the window has no area";
        std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_FRONT);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL rows run bottom-up; PNG rows top-down.
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4))
            return "cannot write " + path;
        return std::nullopt;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    ImFont* font_ = nullptr;
};

}  // namespace

int RunWindowed(const RunOptions& options) {
    Window window;
    if (!window.Open())
        return 1;
    bool open = true;
    GameApp* appPtr = nullptr;
    // A console frame: events, one 1/60 s step, drawing. Scripts run the same on any machine.
    GameApp game(options.game, [&] {
        open = window.PollEvents(appPtr->engine().world()) && open;
        appPtr->engine().Tick(engine::Engine::kHeadlessFrameNanos);
        window.Draw(appPtr->engine().world());
    });
    appPtr = &game;
    game.console().AddCommand(
        "screenshot",
        [&window](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            if (a.words.size() != 1)
                return "usage: screenshot FILE";
            const std::string path(a.words[0]);
            if (auto error = window.Screenshot(path))
                return error;
            out["path"] = path;
            return std::nullopt;
        });
    game.Launch();

    auto answer = [&](const std::string& line) {
        if (auto out = game.console().Execute(line)) {
            std::cout << *out << '\n';
            std::cout.flush();
        }
    };
    if (options.script) {
        std::ifstream file(*options.script, std::ios::binary);
        std::string line;
        while (open && !game.console().quitRequested() && std::getline(file, line))
            answer(line);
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
            while (stdinLines.Pop(line) && !game.console().quitRequested())
                answer(line);
            if (!game.console().quitRequested() && stdinLines.finished())
                answer("quit");  // end of input is a quit
            if (game.console().quitRequested())
                break;
        }
        open = window.PollEvents(game.engine().world());
        const auto now = Clock::now();
        const double dt =
            std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        game.engine().TickSeconds(dt);
        window.Draw(game.engine().world());
        if (game.engine().Get<engine::Device>().quitRequested())
            break;
    }
    if (!game.console().quitRequested())
        game.console().Execute("quit");
    return 0;
}

}  // namespace app
