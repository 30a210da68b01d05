#include "content/scenes/vehicle_look_prebuilder.h"

#include <string>

#include "content/data/json_reader.h"
#include "content/data/vehicle_data.h"
#include "content/scenes/vehicle_builder.h"
#include "engine/core/log.h"

namespace content {

void VehicleLookPrebuilder::OnUpdate() {
    try {
        const auto& vehicles = LoadAllVehicles();
        // One vehicle made per frame; those made already cost nothing and are passed over.
        while (next_ < vehicles.size())
            if (PrepareVehicleLook(engine(), vehicles[next_++]))
                return;
    } catch (const DataError& e) {
        engine::Log::Error(std::string("vehicle looks: ") + e.what());
    }
    SetEnabled(false);
}

}  // namespace content
