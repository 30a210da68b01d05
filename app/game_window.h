#pragma once
// The game's window: an SDL2 window with a GL context (OpenGL 3.3 core on the desktop,
// OpenGL ES 3.0 / WebGL 2 in the browser, where the window is the page's canvas), Dear
// ImGui for the UI's draw lists, the renderer, the player's input, and screenshots. One
// frame's drawing (the 3D scene, the UI, the ads, the debug overlay) is the same for the
// desktop window, the headless runner's hidden window and the page.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "app/window_input.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/window_fit.h"

struct ImFont;

namespace engine {
class DesignScreen;
class Renderer;
class World;
}  // namespace engine

namespace app {

class GameWindow {
  public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // `hidden`: no window on screen (headless screenshots). On failure `error` says why.
    bool Open(bool hidden, std::string* error = nullptr);

    engine::Renderer* renderer() { return renderer_.get(); }
    SDL_Window* sdlWindow() { return window_; }

    // The drawable's size (px) and how the design screen sits in it. A hidden window
    // (headless screenshots) draws at the size the headless run lays out for
    // (`window W H`, see design_screen.h) instead.
    // `screen`: the design screen of the engine on show.
    engine::WindowFit Fit(const engine::DesignScreen& screen) const;

    // The UI of `screen` lays out for the window's drawable size as it is now (a hidden
    // window is resized to the headless size instead). Polling and drawing do it
    // themselves.
    void SyncScreen(engine::DesignScreen& screen);
    // Resizes the window (client area, in points) and lays the UI of `screen` out for it.
    // Returns the drawable size it has now, px.
    engine::Vec2 Resize(int w, int h, engine::DesignScreen& screen);

    // Unfocused or minimised: the real-time loop stops ticking until the player is back.
    bool paused() const { return !focused_ || minimised_; }
    bool minimised() const { return minimised_; }

    // F11: the window covers the whole screen, and back to the size and place it had.
    void ToggleFullscreen(engine::DesignScreen& screen);
    bool fullscreen() const { return fullscreen_; }

    // The player's input, with the game controllers.
    WindowInput& input() { return input_; }

    // Polls input; returns false when the window was closed.
    bool PollEvents(engine::World& world);

    // Draws a frame on screen.
    void Draw(const engine::World& world);

    // Draws the current frame again, off screen at the window's size, and writes it as a
    // PNG. Returns an error text, or nothing.
    std::optional<std::string> Screenshot(const engine::World& world, const std::string& path);

  private:
    // The 3D scene, then the UI on top, into the bound framebuffer.
    void DrawFrame(const engine::World& world, const engine::WindowFit& fit);
    bool MakeCaptureTarget(int w, int h);
    void DeleteCaptureTarget();

    WindowInput input_;  // the player's keys, mouse, fingers and typing
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool sdlStarted_ = false;
    bool hidden_ = false;  // not on screen: headless screenshots
    ImFont* font_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    // The UI painter, kept from frame to frame (made once the font is loaded).
    // The UI's pictures in its font's texture (engine/render/ui_atlas.h).
    engine::UiAtlas uiAtlas_;
    engine::UiPainter painter_{nullptr};
    bool fullscreen_ = false;  // F11: the window covers the screen
    SDL_Rect restoreRect_{};   // where the window was before it covered the screen (points)
    bool focused_ = true;      // the window has the keyboard focus (until told otherwise)
    bool minimised_ = false;   // the window is minimised
#ifdef SPOTON_DEBUG_AIDS
    bool overlay_ = false;  // F3 debug overlay shown
#endif
    unsigned int captureFbo_ = 0, resolveFbo_ = 0;  // screenshot framebuffers (multisampled, plain)
    unsigned int captureBuffers_[2] = {0, 0};       // colour and depth of captureFbo_
    unsigned int resolveBuffer_ = 0;                // colour of resolveFbo_
    int captureSize_[2] = {0, 0};                   // px of the screenshot framebuffers
};

}  // namespace app
