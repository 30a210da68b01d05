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
#include <vector>

#include "app/runners.h"
#include "app/window_input.h"
#include "engine/ads/ads_painter.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/render_stats.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/window_fit.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver behind SDL's video (Mesa through EGL) keeps a few small allocations made
// while the window and its context are set up for the life of the process; they are not
// ours to free, so the leak checker does not look at what is allocated meanwhile.
using DriverAllocations = __lsan::ScopedDisabler;
#else
struct DriverAllocations {};
#endif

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

// Frames per second the real-time loop never exceeds (vsync usually holds it lower).
constexpr double kFrameCapHz = 120.0;
// Multisampling of the screenshot framebuffer (smooth edges in captured frames).
constexpr int kCaptureSamples = 4;

class Window {
  public:
    // `hidden`: no window on screen (headless screenshots). On failure `error` says why.
    bool Open(bool hidden, std::string* error = nullptr) {
        [[maybe_unused]] const DriverAllocations driverAllocations;
        auto fail = [&](const std::string& why) {
            engine::Log::Error(why);
            if (error)
                *error = why;
            return false;
        };
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
            return fail(std::string("cannot start video: ") + SDL_GetError());
        sdlStarted_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (hidden ? SDL_WINDOW_HIDDEN : 0);
        // Smooth edges on screen when the driver offers them; plain frames otherwise.
        for (int samples : {4, 0}) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            window_ = SDL_CreateWindow("Spot On", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       1280, 720, flags);
            if (!window_)
                continue;
            gl_ = SDL_GL_CreateContext(window_);
            if (gl_)
                break;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!window_)
            return fail(std::string("cannot open a window: ") + SDL_GetError());
        if (!gl_)
            return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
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
        renderer_ = std::make_unique<engine::Renderer>(font_);
        painter_ = engine::UiPainter(font_, [this](const std::string& sprite) -> unsigned int {
            return renderer_ ? renderer_->TextureId(engine::SpriteLibrary::Find(sprite)) : 0u;
        });
        return true;
    }
    ~Window() {
        DeleteCaptureTarget();
        renderer_.reset();  // its GPU objects go while the context is current
        if (ImGui::GetCurrentContext()) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl_)
            SDL_GL_DeleteContext(gl_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (sdlStarted_)
            SDL_Quit();
    }

    engine::Renderer* renderer() { return renderer_.get(); }

    engine::WindowFit Fit() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return engine::WindowFit(engine::Vec2(float(w), float(h)));
    }

    // Unfocused or minimised: the real-time loop stops ticking until the player is back.
    bool paused() const { return !focused_ || minimised_; }
    bool minimised() const { return minimised_; }

    // Polls input; returns false when the window was closed.
    bool PollEvents(engine::World& world) {
        SDL_Event ev;
        bool open = true;
        while (SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT)
                open = false;
            if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
            }
            {
                // Keys, mouse, fingers, wheel and typing go to the game's input.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                input_.Handle(ev, world.engine(), engine::Vec2(float(ww), float(wh)), Fit());
            }
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
#ifdef SPOTON_DEBUG_AIDS
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F3 && !ev.key.repeat)
                overlay_ = !overlay_;
#endif
        }
        return open;
    }

    // Draws a frame on screen.
    void Draw(const engine::World& world) {
        DrawFrame(world, Fit());
        SDL_GL_SwapWindow(window_);
    }

    // Draws the current frame again, off screen at the window's size, and writes it as a
    // PNG. Returns an error text, or nothing.
    std::optional<std::string> Screenshot(const engine::World& world, const std::string& path) {
        const engine::WindowFit fit = Fit();
        const int w = int(fit.windowSize().x), h = int(fit.windowSize().y);
        if (w <= 0 || h <= 0)
            return "the window has no area";
        if (!MakeCaptureTarget(w, h))
            return "cannot make an off-screen framebuffer";
        glBindFramebuffer(GL_FRAMEBUFFER, captureFbo_);
        DrawFrame(world, fit);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, captureFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The frame is opaque whatever alpha the blending left behind.
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        // GL rows run bottom-up; PNG rows top-down.
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4))
            return "cannot write " + path;
        return std::nullopt;
    }

  private:
    WindowInput input_;  // the player's keys, mouse, fingers and typing
    // The 3D scene, then the UI on top, into the bound framebuffer.
    void DrawFrame(const engine::World& world, const engine::WindowFit& fit) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const engine::Vec2 size = fit.windowSize();
        glViewport(0, 0, int(size.x), int(size.y));
        if (renderer_) {
            renderer_->Render(world, size);
        } else {
            glClearColor(0.02f, 0.02f, 0.03f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        painter_.Draw(world, fit, *ImGui::GetBackgroundDrawList());
        engine::AdsPainter(font_).Draw(world.engine(), fit, *ImGui::GetBackgroundDrawList());
#ifdef SPOTON_DEBUG_AIDS
        if (overlay_ && renderer_)
            DrawOverlay(renderer_->stats());
#endif
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

#ifdef SPOTON_DEBUG_AIDS
    // F3: what the last frame cost.
    static void DrawOverlay(const engine::RenderStats& s) {
        const ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.6f);
        ImGui::Begin("Debug", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings);
        ImGui::SetWindowFontScale(0.3f);
        ImGui::Text("frame %.2f ms (%.0f fps)", 1000.0 / std::max(io.Framerate, 1.0f),
                    io.Framerate);
        ImGui::Text("draw calls %d (shadow %d)", s.drawCalls, s.shadowDrawCalls);
        ImGui::Text("triangles %lld", static_cast<long long>(s.triangles));
        ImGui::Text("renderers %d, batches %d", s.renderers, s.batches);
        ImGui::Text("particles %d, glyphs %d", s.particles, s.glyphs);
        ImGui::Text("gpu meshes %d, textures %d", s.gpuMeshes, s.gpuTextures);
        ImGui::End();
    }
#endif

    bool MakeCaptureTarget(int w, int h) {
        if (captureFbo_ && captureSize_[0] == w && captureSize_[1] == h)
            return true;
        DeleteCaptureTarget();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(kCaptureSamples, int(maxSamples));
        glGenRenderbuffers(2, captureBuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, captureBuffers_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, captureBuffers_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &captureFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, captureFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  captureBuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  captureBuffers_[1]);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenRenderbuffers(1, &resolveBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveBuffer_);
        const bool resolved = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        captureSize_[0] = w;
        captureSize_[1] = h;
        if (!complete || !resolved) {
            DeleteCaptureTarget();
            return false;
        }
        return true;
    }
    void DeleteCaptureTarget() {
        if (!captureFbo_)
            return;
        glDeleteFramebuffers(1, &captureFbo_);
        glDeleteFramebuffers(1, &resolveFbo_);
        glDeleteRenderbuffers(2, captureBuffers_);
        glDeleteRenderbuffers(1, &resolveBuffer_);
        captureFbo_ = resolveFbo_ = resolveBuffer_ = 0;
        captureBuffers_[0] = captureBuffers_[1] = 0;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool sdlStarted_ = false;
    ImFont* font_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    // The UI painter, kept from frame to frame (made once the font is loaded).
    engine::UiPainter painter_{nullptr};
    bool focused_ = true;     // the window has the keyboard focus (until told otherwise)
    bool minimised_ = false;  // the window is minimised
#ifdef SPOTON_DEBUG_AIDS
    bool overlay_ = false;  // F3 debug overlay shown
#endif
    GLuint captureFbo_ = 0, resolveFbo_ = 0;  // screenshot framebuffers (multisampled, plain)
    GLuint captureBuffers_[2] = {0, 0};       // colour and depth of captureFbo_
    GLuint resolveBuffer_ = 0;                // colour of resolveFbo_
    int captureSize_[2] = {0, 0};             // px of the screenshot framebuffers
};

}  // namespace

struct HeadlessScreenshots::State {
    std::unique_ptr<Window> window;  // made by the first screenshot
    std::string failure;             // why no window could be had; empty when none failed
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
        auto window = std::make_unique<Window>();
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
    Window window;
    if (!window.Open(false))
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
    // In the window a video ends by itself once watched; headless runs wait for the console.
    game.engine().Get<engine::FullScreenAds>().SetAutoFinish(true);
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
