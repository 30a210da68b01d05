#pragma once
// A material: a main texture, a main colour and named float properties (for example
// "_Transparency", 0 opaque .. 1 gone). Materials are shared assets: every renderer that
// draws with a material follows its changes, so a paint fitted in the garage shows on the
// car in the driving scene. A renderer can also take a per-object instance (a copy that
// only it uses), which is how one pillar fades without fading the others.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
  public:
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Multiplied with the main colour; none draws the colour alone. Default none.
    const TextureRef& mainTexture() const { return mainTexture_; }
    void SetMainTexture(TextureRef texture) {
        mainTexture_ = std::move(texture);
        ++version_;
    }
    // Default opaque white.
    const Color& mainColor() const { return mainColor_; }
    void SetMainColor(const Color& color) {
        mainColor_ = color;
        ++version_;
    }
    // How much of the sky the surface reflects, 0 (matte, default) .. 1: a clear coat on
    // paint, glass. The main colour stays what is seen straight on; the reflection grows
    // towards grazing angles.
    float reflectivity() const { return reflectivity_; }
    void SetReflectivity(float value) {
        reflectivity_ = value;
        ++version_;
    }
    // Named floats; 0 when never set.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    uint64_t version() const { return version_; }

  private:
    std::string name_;
    TextureRef mainTexture_;
    Color mainColor_ = Color::White();
    float reflectivity_ = 0.0f;
    std::map<std::string, float, std::less<>> floats_;
    uint64_t version_ = 1;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, Color color = Color::White(),
                                TextureRef texture = nullptr) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    m->SetMainTexture(std::move(texture));
    return m;
}

}  // namespace engine
