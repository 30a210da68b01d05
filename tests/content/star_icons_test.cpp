// The stars' pictures: an earned star is a solid gold shape, a missed one an outline round
// a see-through middle, both clear outside the star.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "content/look/icons_star.h"

namespace {

// RGBA of the pixel at (x, y).
std::array<int, 4> At(const engine::Texture& t, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(t.width()) + std::size_t(x)) * 4;
    const auto& p = t.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

}  // namespace

TEST(StarIcons, EarnedIsSolidGoldMissedIsAnOutlineBothClearOutside) {
    const engine::TextureRef earned = content::look::StarPicture(true);
    const engine::TextureRef missed = content::look::StarPicture(false);
    for (const engine::TextureRef& t : {earned, missed}) {
        ASSERT_EQ(t->width(), 96);
        ASSERT_EQ(t->height(), 96);
        // The corners and the notch between the two lower points are clear.
        for (auto [x, y] : {std::array{0, 0}, {95, 0}, {0, 95}, {95, 95}, {48, 94}})
            EXPECT_EQ(At(*t, x, y)[3], 0) << x << "," << y;
    }
    const auto middle = At(*earned, 48, 50);
    EXPECT_EQ(middle[3], 255) << "solid in the middle";
    EXPECT_GT(middle[0], 200) << "gold: much red,";
    EXPECT_GT(middle[1], 150) << "some green,";
    EXPECT_LT(middle[2], 100) << "little blue";
    EXPECT_LT(At(*missed, 48, 50)[3], 160) << "a missed star's middle shows what is under it";
    // Along the middle column, from the top point down: the missed star's rim is drawn
    // more solidly than its middle.
    int rimAlpha = 0;
    for (int y = 0; y < 30; ++y)
        rimAlpha = std::max(rimAlpha, At(*missed, 48, y)[3]);
    EXPECT_GT(rimAlpha, 200);
}
