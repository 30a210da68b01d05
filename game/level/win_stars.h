#pragma once
// On the level-complete panel: the win's stars and the line under them that says what was
// missed (time against par, how the car stood in the bay). The finish fills them in at
// the payment, just before the panel shows (FinishPoint::StopVehicle).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "game/level/star_rating.h"

namespace engine {
class Text;
}

namespace game {

class StarRow;

class WinStars : public engine::Component {
  public:
    engine::Ref<StarRow> Row;        // scene: the three stars
    engine::Ref<engine::Text> Note;  // scene: the line under them

    void Show(const WinMeasure& win, const StarRating& rating);
};

}  // namespace game
