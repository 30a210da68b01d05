#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {
    SPOTON_ASSERT(width > 0 && height > 0 && width <= 8192 && height <= 8192,
                  "texture sizes are 1..8192 px");
    pixels_.assign(std::size_t(width) * std::size_t(height) * 4, 255);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        Log::Warning("cannot read texture " + path.string());
        if (data)
            stbi_image_free(data);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(path.stem().string(), w, h);
    std::copy(data, data + std::size_t(w) * std::size_t(h) * 4, tex->pixels_.begin());
    stbi_image_free(data);
    return tex;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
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
