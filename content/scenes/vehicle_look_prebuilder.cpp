#include "content/scenes/vehicle_look_prebuilder.h"

#include <string>

#include "content/data/json_reader.h"
#include "content/data/vehicle_data.h"
#include "content/scenes/vehicle_builder.h"
#include "engine/core/log.h"

namespace content {

void VehicleLookPrebuilder::OnUpdate() {
    // Its first frame is the splash's start-up, which made the car on show already.
    if (!started_) {
        started_ = true;
        return;
    }
    try {
        const auto& vehicles = LoadAllVehicles();
        // One step of one vehicle per frame (its meshes, then its hulls' shapes); what was
        // made already costs nothing and is passed over.
        for (; next_ < vehicles.size(); ++next_)
            if (PrepareVehicleLook(engine(), vehicles[next_]))
                return;
    } catch (const DataError& e) {
        engine::Log::Error(std::string("vehicle looks: ") + e.what());
    }
    SetEnabled(false);
}

}  // namespace content
