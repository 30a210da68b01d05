#include "app/game_window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "app/png_file.h"
#include "engine/ads/ads_painter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/render_stats.h"
#include "engine/render/renderer.h"
#include "engine/ui/design_screen.h"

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
// Multisampling of the screenshot framebuffer (smooth edges in captured frames).
constexpr int kCaptureSamples = 4;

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
    ImGui::Text("frame %.2f ms (%.0f fps)", 1000.0 / std::max(io.Framerate, 1.0f), io.Framerate);
    ImGui::Text("draw calls %d (shadow %d)", s.drawCalls, s.shadowDrawCalls);
    ImGui::Text("triangles %lld", static_cast<long long>(s.triangles));
    ImGui::Text("renderers %d, batches %d", s.renderers, s.batches);
    ImGui::Text("particles %d, glyphs %d", s.particles, s.glyphs);
    ImGui::Text("gpu meshes %d, textures %d", s.gpuMeshes, s.gpuTextures);
    ImGui::End();
}
#endif
}  // namespace

GameWindow::GameWindow() = default;

bool GameWindow::Open(bool hidden, std::string* error) {
    [[maybe_unused]] const DriverAllocations driverAllocations;
    hidden_ = hidden;
    auto fail = [&](const std::string& why) {
        engine::Log::Error(why);
        if (error)
            *error = why;
        return false;
    };
    // Controller events also while another window (or none, off screen) has the
    // keyboard: the game stops ticking while it is not in front anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());
    sdlStarted_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (at a capped pixel ratio, see web_runner.cpp).
    const Uint32 flags = SDL_WINDOW_OPENGL;
    (void)hidden;
#else
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? SDL_WINDOW_HIDDEN : 0);
#endif
    // Smooth edges on screen when the driver offers them; plain frames otherwise.
    for (int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow("Spot On", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   720, flags);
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
#ifndef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(1);  // the page's frames come with the display's already
#endif
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // Glyphs are drawn at many sizes from one atlas, mostly smaller than they were made:
    // the filter then reaches further than the packer's one pixel of spacing, and a thin
    // line of the neighbouring glyph showed beside a lone "1". Room round every glyph
    // keeps each one to itself.
    io.Fonts->TexGlyphPadding = 4;
    font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels);
    if (!font_)
        font_ = io.Fonts->AddFontDefault();
    // Places for the UI's pictures beside the glyphs: the icons (96 px), the bay arrows and
    // the shop's pictures (128 px), the on-screen steering wheel (256 px).
    uiAtlas_ = engine::UiAtlas(io.Fonts, {{96, 24}, {128, 12}, {256, 2}});
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init(engine::GlIsDesktop() ? "#version 330 core" : "#version 300 es");
    renderer_ = std::make_unique<engine::Renderer>(font_);
    painter_ = engine::UiPainter(
        font_, [this](const engine::TextureRef& picture, float drawnPx) -> engine::UiPicture {
            if (!picture || !renderer_)
                return {};
            // A camera's live picture is the renderer's; any other small one goes in the
            // font's texture, so it is drawn within the UI's one command.
            if (!renderer_->IsCameraPicture(picture))
                if (std::optional<engine::UiPicture> placed = uiAtlas_.Place(picture, drawnPx))
                    return *placed;
            return {renderer_->TextureId(picture)};
        });
    return true;
}

GameWindow::~GameWindow() {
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

engine::WindowFit GameWindow::Fit(const engine::DesignScreen& screen) const {
    if (hidden_)
        return engine::WindowFit(screen.WindowSize());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return engine::WindowFit(engine::Vec2(float(w), float(h)));
}

void GameWindow::SyncScreen(engine::DesignScreen& screen) {
    if (!hidden_) {
        screen.SetWindowSize(Fit(screen).windowSize());
        return;
    }
    // The hidden window follows the headless size, so frames drawn into it fit.
    const engine::Vec2 want = screen.WindowSize();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w != int(want.x) || h != int(want.y))
        SDL_SetWindowSize(window_, int(want.x), int(want.y));
}

engine::Vec2 GameWindow::Resize(int w, int h, engine::DesignScreen& screen) {
    SDL_SetWindowSize(window_, w, h);
    SyncScreen(screen);
    return Fit(screen).windowSize();
}

bool GameWindow::PollEvents(engine::World& world) {
    engine::DesignScreen& screen = engine::DesignScreen::Of(world.engine());
    SyncScreen(screen);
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
            input_.Handle(ev, world.engine(), engine::Vec2(float(ww), float(wh)), Fit(screen));
        }
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat)
            ToggleFullscreen(screen);
#ifdef SPOTON_DEBUG_AIDS
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F3 && !ev.key.repeat)
            overlay_ = !overlay_;
#endif
    }
    return open;
}

void GameWindow::ToggleFullscreen(engine::DesignScreen& screen) {
    if (hidden_)
        return;
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &restoreRect_.x, &restoreRect_.y);
        SDL_GetWindowSize(window_, &restoreRect_.w, &restoreRect_.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0)
            return;
        // The window itself covers the screen, without its frame. This works whether or
        // not a window manager runs: without one, a fullscreen request is never answered
        // while SDL reports the screen's size, and the frame would be drawn for a window
        // that never grew.
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
        fullscreen_ = true;
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, restoreRect_.w, restoreRect_.h);
        SDL_SetWindowPosition(window_, restoreRect_.x, restoreRect_.y);
        fullscreen_ = false;
    }
    SyncScreen(screen);
}

void GameWindow::Draw(const engine::World& world) {
    engine::DesignScreen& screen = engine::DesignScreen::Of(world.engine());
    SyncScreen(screen);
    DrawFrame(world, Fit(screen));
    SDL_GL_SwapWindow(window_);
}

std::optional<std::string> GameWindow::Screenshot(const engine::World& world,
                                                  const std::string& path) {
    engine::DesignScreen& screen = engine::DesignScreen::Of(world.engine());
    SyncScreen(screen);
    const engine::WindowFit fit = Fit(screen);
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
    return WritePngFile(path, w, h, pixels.data());
}

void GameWindow::DrawFrame(const engine::World& world, const engine::WindowFit& fit) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The painters draw in the fit's pixels: the frame being drawn, whatever size the
    // window reports (a screenshot of a hidden window, a high-DPI screen).
    const engine::Vec2 size = fit.windowSize();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(size.x, size.y);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    glViewport(0, 0, int(size.x), int(size.y));
    if (renderer_) {
        renderer_->Render(world, size);
    } else {
        glClearColor(0.02f, 0.02f, 0.03f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    painter_.Draw(world, fit, *ImGui::GetBackgroundDrawList());
    engine::AdsPainter(font_).Draw(world.engine(), fit, *ImGui::GetBackgroundDrawList());
    if (std::optional<engine::PixelRect> focus = input_.focusRect(world.engine())) {
        // The controller's focus: a ring round the button A would press.
        const engine::PixelRect r = fit.ToWindow(*focus);
        const float scale = std::max(fit.scale(), 0.25f);
        const float pad = 6.0f * scale;
        ImGui::GetBackgroundDrawList()->AddRect(
            ImVec2(r.min.x - pad, r.min.y - pad), ImVec2(r.max.x + pad, r.max.y + pad),
            IM_COL32(255, 214, 64, 255), 12.0f * scale, 0, std::max(3.0f, 8.0f * scale));
    }
#ifdef SPOTON_DEBUG_AIDS
    if (overlay_ && renderer_)
        DrawOverlay(renderer_->stats());
#endif
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool GameWindow::MakeCaptureTarget(int w, int h) {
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

void GameWindow::DeleteCaptureTarget() {
    if (!captureFbo_)
        return;
    glDeleteFramebuffers(1, &captureFbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(2, captureBuffers_);
    glDeleteRenderbuffers(1, &resolveBuffer_);
    captureFbo_ = resolveFbo_ = resolveBuffer_ = 0;
    captureBuffers_[0] = captureBuffers_[1] = 0;
}

}  // namespace app
