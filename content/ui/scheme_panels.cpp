#include "content/ui/scheme_panels.h"

#include "engine/vehicle/vehicle_controller.h"

namespace content::ui {

void SchemePanels::OnUpdate() {
    const int shown = int(engine::VehicleController::controlScheme());
    for (int i = 0; i < int(panels.size()); ++i)
        if (panels[std::size_t(i)] && panels[std::size_t(i)]->activeSelf() != (i == shown))
            panels[std::size_t(i)]->SetActive(i == shown);
}

}  // namespace content::ui
