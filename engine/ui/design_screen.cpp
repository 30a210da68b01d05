#include "engine/ui/design_screen.h"

namespace engine {

PixelRect DesignScreen::Rect() {
    return {Vec2(0.0f), Size()};
}

}  // namespace engine
