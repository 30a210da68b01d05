/*
 * Stores a picture as bytes in memory and raises its version on each write, which is how holders
 * of a copy notice that theirs is stale.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace engine {
namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128.
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {
    SPOTON_ASSERT(width > 0 && height > 0 && width <= 8192 && height <= 8192,
                  "texture sizes are 1..8192 px");
    // Starts opaque white, as all four channels are 255.
    pixels_.assign(std::size_t(width) * std::size_t(height) * 4, 255);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the picture are dropped and leave the version alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::Fill(const Color& c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(c.r);
        pixels_[i + 1] = ToByte(c.g);
        pixels_[i + 2] = ToByte(c.b);
        pixels_[i + 3] = ToByte(c.a);
    }
    ++version_;
}

}  // namespace engine
