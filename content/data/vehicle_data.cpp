/*
 * Turns the embedded JSON text into a checked list of vehicles. LoadAllVehicles finds the text and
 * keeps the parsed list, ParseVehicles walks the array and checks rules about the list as a whole,
 * and ParseVehicle reads one entry and checks how its values fit together. Array order is kept, so
 * a position in the result is the vehicle index.
 */
#include "content/data/vehicle_data.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "content/data/embedded_data.h"
#include "content/data/json_reader.h"

namespace content {

VehicleData ParseVehicle(const Field& v) {
    v.OnlyKnown({"name", "blurb", "price", "unlockAt", "bodySize", "wheelbase", "track",
                 "wheelRadius", "rideHeight", "mass", "engineForce", "brakeForce", "maxSteerAngle",
                 "topSpeed", "drive", "color", "body"});
    VehicleData d;
    d.name = v["name"].String();
    d.blurb = v.String("blurb", "");
    d.price = v["price"].Int(0, 1'000'000);
    d.unlockAt = v.Int("unlockAt", -1, -1, 999);
    d.bodySize = v["bodySize"].Extent(0.3);
    d.wheelbase = float(v["wheelbase"].Number(1.5, 6.0));
    d.track = float(v["track"].Number(1.0, 2.5));
    d.wheelRadius = float(v["wheelRadius"].Number(0.2, 0.6));
    // The struct's own initial value serves as the default, so an entry without rideHeight gets
    // 0.18.
    d.rideHeight = float(v.Number("rideHeight", d.rideHeight, 0.05, 0.6));
    d.mass = float(v["mass"].Number(300.0, 10000.0));
    d.engineForce = float(v["engineForce"].Number(500.0, 50000.0));
    d.brakeForce = float(v["brakeForce"].Number(500.0, 100000.0));
    d.maxSteerAngle = float(v["maxSteerAngle"].Number(10.0, 60.0));
    d.topSpeed = float(v["topSpeed"].Number(20.0, 350.0));
    const std::string drive = v.String("drive", "front");
    if (drive == "front") {
        d.drive = DriveLayout::Front;
    } else if (drive == "rear") {
        d.drive = DriveLayout::Rear;
    } else if (drive == "all") {
        d.drive = DriveLayout::All;
    } else {
        v["drive"].Fail("expected \"front\", \"rear\" or \"all\"");
    }
    d.color = v.Color("color", d.color);
    const std::string body = v.String("body", "sedan");
    static constexpr std::pair<const char*, BodyStyle> kBodies[] = {
        {"hatchback", BodyStyle::Hatchback},
        {"sedan", BodyStyle::Sedan},
        {"suv", BodyStyle::Suv},
        {"pickup", BodyStyle::Pickup},
        {"van", BodyStyle::Van},
        {"sports", BodyStyle::Sports}};
    const auto* found = std::find_if(std::begin(kBodies), std::end(kBodies),
                                     [&](const auto& b) { return body == b.first; });
    if (found == std::end(kBodies))
        v["body"].Fail(
            "expected \"hatchback\", \"sedan\", \"suv\", \"pickup\", \"van\" or \"sports\"");
    // A failed match leaves found at the end of the table, so this line counts on Fail above
    // throwing instead of returning.
    d.body = found->second;
    // Checked last because it needs four values already read. With track 1.5, wheelbase 2.5 and
    // wheelRadius 0.31 the body must be at least 1.5 wide and 2.5 + 0.62 = 3.12 long.
    if (d.bodySize.x < d.track || d.bodySize.z < d.wheelbase + 2 * d.wheelRadius)
        v["bodySize"].Fail(
            "the body must cover the wheels (width >= track, length >= wheelbase + a wheel)");
    return d;
}

std::vector<VehicleData> ParseVehicles(std::string_view text, const std::string& file) {
    const nlohmann::json doc = Field::Parse(text, file);
    Field root(doc, file, "");
    root.OnlyKnown({"vehicles"});
    Field list = root["vehicles"];
    std::vector<VehicleData> out;
    for (std::size_t i = 0; i < list.Size(); ++i)
        out.push_back(ParseVehicle(list.At(i)));
    // This must come before the price check, as front() on an empty vector is undefined.
    if (out.empty())
        list.Fail("at least one vehicle is needed");
    if (out.front().price != 0)
        list.At(0)["price"].Fail("vehicle 0 is every player's first car: price 0");
    return out;
}

const std::vector<VehicleData>& LoadAllVehicles() {
    // A function-local static is initialised once even if threads race here. If the lambda throws,
    // it stays uninitialised and the next call tries again, which is why a bad file fails every
    // time.
    static const std::vector<VehicleData> vehicles = [] {
        const std::string file = "vehicles.json";
        auto text = FindEmbedded(file);
        if (!text)
            throw DataError("content/data/vehicles.json: missing");
        return ParseVehicles(*text, file);
    }();
    return vehicles;
}

}  // namespace content
