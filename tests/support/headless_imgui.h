#pragma once
// An ImGui context with no backend for tests that draw into a draw list and measure what
// was drawn: the default font built, anti-aliasing off (so every shape stays inside its
// rect and bounds are exact), and the bounds of a list's vertices.

#include <imgui.h>

#include <optional>

#include "engine/ui/pixel_rect.h"

namespace spoton_test {

class HeadlessImGui {
  public:
    HeadlessImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::GetStyle().AntiAliasedFill = false;
        ImGui::GetStyle().AntiAliasedLines = false;
    }
    ~HeadlessImGui() { ImGui::DestroyContext(); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // Starts a frame for a window of `size` px; draw into BackgroundList(), then End().
    void Begin(engine::Vec2 size) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(size.x, size.y);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
    }
    ImDrawList& BackgroundList() { return *ImGui::GetBackgroundDrawList(); }
    void End() { ImGui::EndFrame(); }

    // The bounds of every vertex in `list`, each divided by `scale` (window px to design px
    // with a fit's scale); empty when nothing was drawn.
    static std::optional<engine::PixelRect> Bounds(const ImDrawList& list, float scale = 1.0f) {
        std::optional<engine::PixelRect> bounds;
        for (const ImDrawVert& v : list.VtxBuffer) {
            const engine::Vec2 p = engine::Vec2(v.pos.x, v.pos.y) / scale;
            bounds = bounds ? engine::PixelRect{glm::min(bounds->min, p), glm::max(bounds->max, p)}
                            : engine::PixelRect{p, p};
        }
        return bounds;
    }
};

}  // namespace spoton_test
