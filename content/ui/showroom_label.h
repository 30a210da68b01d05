#pragma once
// The garage's name plate under the shown vehicle: the vehicle's name and blurb, and
// whether it is owned, following the showroom as the player browses.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"

namespace engine {
class Text;
}

namespace content::ui {

class ShowroomLabel : public engine::Component {
  public:
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> blurbLabel;
    std::vector<std::string> names;   // by vehicle index
    std::vector<std::string> blurbs;  // by vehicle index
    void OnUpdate() override;
};

}  // namespace content::ui
