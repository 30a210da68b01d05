/*
 * Turns a label into world-space triangles, going over each line twice: the first pass sums the
 * glyph advances to centre the line, the second moves a pen along it and emits the quads. Both
 * passes decode bytes and look up glyphs the same way, so the measured width matches what is
 * drawn.
 */
#include "engine/render/text_quads.h"

#include <algorithm>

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
    // Straight from the UTF-8 bytes, a line at a time ('\n' never occurs inside a
    // multi-byte sequence), so that drawing a text every frame needs no heap work.
    auto glyphOf = [&font](char32_t c) { return font.FindGlyph(ImWchar(c <= 0xFFFF ? c : U'?')); };
    auto forEachCodePoint = [](std::string_view bytes, auto&& visit) {
        while (!bytes.empty()) {
            const utf8::DecodeStep step = utf8::DecodeFirst(bytes);
            if (step.valid)
                visit(step.codePoint);
            // Invalid bytes are consumed without a visit; the loop relies on a step length of at
            // least 1 to end.
            bytes.remove_prefix(step.length);
        }
    };
    const std::string_view all = text.text;
    const float lineCount = float(std::count(all.begin(), all.end(), '\n') + 1);
    const float blockHeight = lineCount * text.characterSize;
    int glyphs = 0;
    std::size_t start = 0;
    // The <= gives an empty text, or one ending in '\n', its last empty line, in step with
    // lineCount: "a\n" runs for start 0 and 2, then stops at 3.
    for (int i = 0; start <= all.size(); ++i) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        float width = 0.0f;
        forEachCodePoint(line, [&](char32_t c) {
            if (const ImFontGlyph* g = glyphOf(c))
                width += g->AdvanceX;
        });
        float pen = -0.5f * width * scale;
        // Two lines of 0.5 m make a 1 m block, with tops at 0.5 and 0.
        const float top = 0.5f * blockHeight - float(i) * text.characterSize;
        forEachCodePoint(line, [&](char32_t c) {
            const ImFontGlyph* g = glyphOf(c);
            if (!g)
                return;
            if (g->Visible) {
                const float x0 = pen + g->X0 * scale, x1 = pen + g->X1 * scale;
                // Glyph offsets grow downwards but local y grows upwards, hence the subtraction.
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
            // Invisible glyphs, such as spaces, still move the pen.
            pen += g->AdvanceX * scale;
        });
    }
    return glyphs;
}

}  // namespace engine
