#pragma once
// A texture: RGBA8 pixels made by content code (procedural body textures, decals, rims,
// swatches). The GPU copy is made by the renderer on first use and
// refreshed when `version` changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture {
  public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major RGBA8, top row first; width * height * 4 bytes.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Bumped by every change, so the GPU copy can follow.
    uint64_t version() const { return version_; }

  private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
