#pragma once
// A row of three stars (game/shared/star_row.h) as the scenes build it: an object `name`
// placed by `place` (its size holds the row), with the stars "Star0".."Star2" side by side
// in it, each `star` design px square and `pitch` px from the next, drawn with the
// pictures of content/look/icons_star.h (registered here). Clicks pass through. All three
// start as missed stars.

#include <string>

#include "content/ui/widgets.h"
#include "game/shared/star_row.h"

namespace content::ui {

game::StarRow& BuildStarRow(engine::Scene& scene, engine::Transform* parent, std::string name,
                            const Place& place, float star, float pitch);

}  // namespace content::ui
