#include "game/shared/coin_count.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

engine::Routine CountLabel(const engine::Engine* engine, int start, int target,
                           engine::Ref<engine::Text> txt, float duration, engine::Color color,
                           int* score) {
    if (!txt)
        co_return;
    txt->color = color;
    float timer = 0.0f;
    while (timer <= duration) {
        const float fraction = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
        // In 32-bit float as the label has always counted; the difference is taken in 64
        // bits so that no pair of balances can overflow. Near the 32-bit limit the float
        // rounds past both ends (2147483647 becomes 2147483648, which no int holds): the
        // value is kept between start and target before it becomes an int.
        const double value =
            double(float(start) + float(int64_t(target) - int64_t(start)) * fraction);
        *score = int(
            std::clamp(value, double(std::min(start, target)), double(std::max(start, target))));
        if (!txt)
            co_return;  // the label went with its scene
        txt->text = std::to_string(*score);
        co_await engine::NextFrame{};
        timer += engine->time().deltaTime();
    }
    *score = target;
    if (!txt)
        co_return;
    txt->text = std::to_string(target);
    txt->color = engine::Color::White();
}

}  // namespace game
