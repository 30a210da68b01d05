// 3D text laid out as glyph quads: lines stacked and centred, invalid bytes skipped, and
// only visible glyphs drawn. Needs a font atlas, not a GL context.
#include "engine/render/text_quads.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text3d.h"

namespace {

class TextQuadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        font_ = ImGui::GetIO().Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // Glyphs and vertices of `text` at 1 m a line, placed at the origin.
    int Lay(const std::string& text, std::vector<engine::TextVertex>& out) {
        label_.text = text;
        label_.characterSize = 1.0f;
        return engine::TextQuads::Append(*font_, label_, engine::Mat4(1.0f), out);
    }

    ImFont* font_ = nullptr;
    engine::Engine engine_;
    engine::Text3D& label_ =
        engine_.scenes().active().CreateObject("Label").AddComponent<engine::Text3D>();
};

TEST_F(TextQuadsTest, GlyphsPerLineCentredAndStacked) {
    struct Case {
        const char* text;
        int glyphs;  // visible glyphs (a space draws nothing)
        int lines;
    } cases[] = {
        {"AB 12", 4, 1},
        {"AB\n1", 3, 2},
        {"A\xff\xfe"
         "B",
         2, 1},  // invalid bytes skipped
        {"\nA\n", 1, 3},
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<engine::TextVertex> out;
        EXPECT_EQ(Lay(c.text, out), c.glyphs);
        EXPECT_EQ(out.size(), std::size_t(6 * c.glyphs));
    }

    // Two lines of one glyph each: both centred on x = 0, the second a line lower.
    std::vector<engine::TextVertex> out;
    ASSERT_EQ(Lay("H\nH", out), 2);
    auto centre = [&](std::size_t glyph) {
        engine::Vec3 sum(0.0f);
        for (std::size_t v = 0; v < 6; ++v)
            sum += out[glyph * 6 + v].position;
        return sum / 6.0f;
    };
    EXPECT_NEAR(centre(0).x, centre(1).x, 1e-4f);
    EXPECT_NEAR(centre(0).y - centre(1).y, 1.0f, 1e-4f) << "lines stack one line apart";
    EXPECT_LT(std::abs(centre(0).x), 0.3f) << "a line is centred on the origin";
    EXPECT_NEAR(centre(0).y + centre(1).y, 0.0f, 0.3f) << "the block is centred vertically";
}

}  // namespace
