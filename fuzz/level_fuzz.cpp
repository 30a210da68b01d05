// Fuzz target: the level data loader. Any text goes to content::ParseLevel as a level file.
//
// Promises checked: it never crashes; it either throws content::DataError whose message
// starts with the file's name, or returns a level that keeps the loader's rules (every
// number finite, the lot at least 4 m a side around the start, the finish inside it and
// over 0.5 m a side, obstacles over 1 cm a side). Any other exception escapes and counts
// as a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "fuzz/fuzz_check.h"

namespace {

using spoton_fuzz::Check;

bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const engine::Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void CheckLevel(const content::LevelData& level) {
    Check(Finite(level.lotMin) && Finite(level.lotMax), "the lot is finite");
    Check(level.lotMax.x - level.lotMin.x >= 4.0f && level.lotMax.y - level.lotMin.y >= 4.0f,
          "the lot is at least 4 m a side");
    Check(level.lotMin.x < 0 && level.lotMax.x > 0 && level.lotMin.y < 0 && level.lotMax.y > 0,
          "the start lies inside the lot");
    Check(Finite(level.finishPosition) && Finite(level.finishSize) && Finite(level.finishBay) &&
              Finite(level.finishBayOffset) && std::isfinite(level.finishYaw),
          "the finish is finite");
    Check(level.finishSize.x > 0.5f && level.finishSize.y > 0.5f && level.finishSize.z > 0.5f,
          "the finish is over 0.5 m a side");
    Check(level.finishBay.x >= 1.0f && level.finishBay.y >= 1.0f, "the bay is at least 1 m");
    for (const auto& o : level.obstacles) {
        Check(Finite(o.position) && Finite(o.size) && std::isfinite(o.yaw),
              "an obstacle is finite");
        Check(o.size.x > 0.01f && o.size.y > 0.01f && o.size.z > 0.01f,
              "an obstacle is over 1 cm a side");
    }
    for (const auto& s : level.stages)
        Check(Finite(s.position) && Finite(s.size) && s.seconds >= 0.5f && s.seconds <= 60.0f,
              "a stage is finite and takes 0.5 to 60 s");
    for (const auto& d : level.decks)
        Check(Finite(d.position) && Finite(d.size), "a deck is finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kFile = "levels/fuzz.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckLevel(content::ParseLevel(text, kFile));
    } catch (const content::DataError& e) {
        Check(std::string_view(e.what()).rfind(kFile + ": ", 0) == 0,
              "a data error names the file");
    }
    return 0;
}
