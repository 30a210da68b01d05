#pragma once
// The UI's pictures in the texture of its font. Dear ImGui starts a new draw command
// whenever the texture changes, so a HUD of icons between labels cost two commands per
// icon; with the icons inside the font's atlas, a screen of buttons, icons and labels is
// one command (apart from pictures that do not fit, such as a camera's live picture).
//
// Places are reserved in the font atlas before it is built, in size classes (a picture
// goes into the smallest free place whose edge holds both of its sides). A picture is
// copied in when it is first drawn, and again when its version changes; a place whose
// picture is gone is given to the next one. Each place holds the picture and two copies at
// half and a quarter of its size (averaged 2 × 2), side by side with a texel of clear
// space between them: the font's texture has no mip levels of its own (text stays as it
// was), so the painter picks the copy nearest above the size it draws at, and a picture
// is never shrunk more than twice by the texture filter.
//
// Needs the GL context the UI is drawn with; Place is called while a frame is painted
// (after the UI drawer has made its font texture).

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

struct ImFontAtlas;

namespace engine {

// Where a picture is drawn from: a GL texture and the corners of the picture in it.
struct UiPicture {
    unsigned int texture = 0;  // 0: nothing to draw
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

class UiAtlas {
  public:
    struct SizeClass {
        int edge;   // px: pictures up to this wide and tall
        int count;  // places of this class
    };
    // The copies a place holds: the picture, then at a half and at a quarter of its size.
    static constexpr int kLevels = 3;

    UiAtlas() = default;
    // Reserves the places in `fonts` (call before the atlas is built; null reserves none).
    UiAtlas(ImFontAtlas* fonts, const std::vector<SizeClass>& classes);

    // Where `picture` is drawn from when it is shown `drawnPx` px wide (the larger of its
    // drawn sides): in the font's texture, copied in now where needed; none when it has no
    // place (too large, every place taken, or no font texture yet).
    std::optional<UiPicture> Place(const TextureRef& picture, float drawnPx);

    // Pictures in the atlas now.
    int used() const;
    // Places reserved.
    int places() const { return int(slots_.size()); }

  private:
    struct Slot {
        int rect = -1;     // the atlas' custom rect
        int edge = 0;      // px, its class
        int x = 0, y = 0;  // top-left in the atlas, px (after the build)
        std::weak_ptr<const Texture> picture;
        const Texture* key = nullptr;  // the picture it holds (compare with `picture`)
        uint64_t version = 0;          // of the copy
    };
    bool Located();
    void Copy(Slot& slot, const Texture& picture);

    ImFontAtlas* fonts_ = nullptr;
    std::vector<Slot> slots_;  // small classes first
    bool located_ = false;     // slots' x, y read from the built atlas
};

}  // namespace engine
