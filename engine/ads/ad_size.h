#pragma once
// The two banner view sizes the display-ad SDK serves. A size is booked in density-
// independent pixels (dp), as on a phone; on the design screen the creative is
// drawn at a fixed size in design px: the banner as the wide 728x90 strip, the medium
// rectangle as 300x250.

#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class AdSize {
    Banner,           // 320x50 dp, drawn 728x90 design px
    MediumRectangle,  // 300x250 dp, drawn 300x250 design px
};

// Booked size in dp.
inline Vec2 AdSizeDp(AdSize size) {
    return size == AdSize::Banner ? Vec2(320.0f, 50.0f) : Vec2(300.0f, 250.0f);
}

// Drawn size in design px (design_screen.h).
inline Vec2 AdSizeDesignPx(AdSize size) {
    return size == AdSize::Banner ? Vec2(728.0f, 90.0f) : Vec2(300.0f, 250.0f);
}

// "Banner", "MediumRectangle" (console answers, logs).
inline std::string_view AdSizeName(AdSize size) {
    return size == AdSize::Banner ? "Banner" : "MediumRectangle";
}

}  // namespace engine
