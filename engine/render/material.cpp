/*
 * Stores a material's named floats and copies materials; setting a float raises the version even
 * when the value stays the same.
 */
#include "engine/render/material.h"

namespace engine {

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    ++version_;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    // The copy counts its own changes from 1, whatever the source had reached.
    copy->version_ = 1;
    return copy;
}

}  // namespace engine
