#include "game/progress/progress_store.h"

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

namespace game {

ProgressStore ProgressStore::Of(const engine::Component& component) {
    return ProgressStore(component.engine().Get<engine::Prefs>());
}

int32_t ProgressStore::GetInt(std::string_view key) const {
    return prefs_->GetInt(key);
}
bool ProgressStore::HasKey(std::string_view key) const {
    return prefs_->HasKey(key);
}
void ProgressStore::SetInt(std::string_view key, int32_t value) {
    prefs_->SetInt(key, value);
}
std::string ProgressStore::GetString(std::string_view key) const {
    return prefs_->GetString(key);
}
void ProgressStore::SetString(std::string_view key, std::string_view value) {
    prefs_->SetString(key, value);
}
void ProgressStore::Flush() {
    prefs_->Flush();
}

int32_t ProgressStore::ClampedSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return int32_t(sum);
}

std::string ProgressStore::Key(std::string_view prefix, int index) {
    // Indices written by the game are never negative; a hostile stored value may be, and
    // then forms a key that simply holds nothing.
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

std::string ProgressStore::Key(std::string_view prefix, int vehicle, int item) {
    std::string key(prefix);
    key += std::to_string(vehicle);
    key += std::to_string(item);
    return key;
}

bool ProgressStore::RunFirstRunSeeding(const std::function<void(int)>& setControls) {
    if (GetInt(kFirstRun) != 0)
        return false;
    // "FirstRun" is written last: a game killed part-way through seeds again at the next
    // start, instead of being left with no open level and no car.
    SetInt(Key(kLevels, 0), 1);
    SetInt(Key(kVehicles, 0), 1);
    for (std::string_view family : {kColor, kDecals, kRims})
        for (int v = 0; v < kSeededVehicles; ++v)
            SetInt(Key(family, v, 0), 1);
    SetInt(kMusic, 1);
    SetInt(kSound, 1);
    if (setControls)
        setControls(1);
    SetInt(kFirstRun, 1);
    return true;
}

}  // namespace game
