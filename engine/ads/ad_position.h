#pragma once
// Where a banner view sits on the screen. Every position is flush with the screen's edges:
// Top and Bottom are centred horizontally, the corners sit in their corner (ad_layout.h
// gives the rect on the design screen).

#include <string_view>

namespace engine {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight" (console answers).
inline std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
    }
    return "Top";
}

}  // namespace engine
