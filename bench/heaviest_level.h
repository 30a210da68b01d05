#pragma once
// The level the step and drawing benchmarks measure: the one with the most collision
// objects (obstacles, two per stage, decks).

#include <cstddef>

#include "content/data/level_data.h"

namespace spoton_bench {

// Index into content::LoadAllLevels().
inline int HeaviestLevel() {
    const auto& levels = content::LoadAllLevels();
    std::size_t best = 0, most = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t n =
            levels[i].obstacles.size() + 2 * levels[i].stages.size() + levels[i].decks.size();
        if (n > most) {
            most = n;
            best = i;
        }
    }
    return int(best);
}

}  // namespace spoton_bench
