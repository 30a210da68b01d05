#include "engine/render/text_quads.h"

#include <imgui.h>

#include <string_view>

#include "engine/ui/text3d.h"
#include "engine/ui/utf8.h"

namespace engine {

int TextQuads::Append(const ImFont& font, const Text3D& text, const Mat4& model,
                      std::vector<TextVertex>& out) {
    if (font.FontSize <= 0.0f || text.characterSize <= 0.0f)
        return 0;
    const float scale = text.characterSize / font.FontSize;  // metres per font pixel
    std::vector<std::u32string> lines(1);
    for (char32_t c : utf8::Decode(text.text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const float blockHeight = float(lines.size()) * text.characterSize;
    int glyphs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float width = 0.0f;
        for (char32_t c : lines[i])
            if (const ImFontGlyph* g = font.FindGlyph(ImWchar(c <= 0xFFFF ? c : U'?')))
                width += g->AdvanceX;
        float pen = -0.5f * width * scale;
        const float top = 0.5f * blockHeight - float(i) * text.characterSize;
        for (char32_t c : lines[i]) {
            const ImFontGlyph* g = font.FindGlyph(ImWchar(c <= 0xFFFF ? c : U'?'));
            if (!g)
                continue;
            if (g->Visible) {
                const float x0 = pen + g->X0 * scale, x1 = pen + g->X1 * scale;
                const float y0 = top - g->Y0 * scale, y1 = top - g->Y1 * scale;
                auto at = [&](float x, float y, float u, float v) {
                    out.push_back({Vec3(model * Vec4(x, y, 0.0f, 1.0f)), Vec2(u, v), text.color});
                };
                at(x0, y1, g->U0, g->V1);
                at(x1, y1, g->U1, g->V1);
                at(x1, y0, g->U1, g->V0);
                at(x0, y1, g->U0, g->V1);
                at(x1, y0, g->U1, g->V0);
                at(x0, y0, g->U0, g->V0);
                ++glyphs;
            }
            pen += g->AdvanceX * scale;
        }
    }
    return glyphs;
}

}  // namespace engine
