#include "engine/render/ui_atlas.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/gl.h"

namespace engine {
namespace {

// A place's width for its class: the picture, a gap, the half and quarter copies.
int SlotWidth(int edge) {
    return edge + 2 + edge / 2;
}

// Left and top of copy `level` in a place of `edge`, px.
void LevelOrigin(int level, int edge, int& x, int& y) {
    x = level == 0 ? 0 : edge + 2;
    y = level == 2 ? edge / 2 + 2 : 0;
}

int Shrunk(int size, int level) {
    return std::max(1, (size + (1 << level) - 1) >> level);
}

}  // namespace

UiAtlas::UiAtlas(ImFontAtlas* fonts, const std::vector<SizeClass>& classes) : fonts_(fonts) {
    if (!fonts_)
        return;
    std::vector<SizeClass> sorted = classes;
    std::sort(sorted.begin(), sorted.end(),
              [](const SizeClass& a, const SizeClass& b) { return a.edge < b.edge; });
    for (const SizeClass& c : sorted) {
        const int edge = std::max(4, c.edge + (c.edge & 1));  // even: the copies halve it
        for (int i = 0; i < c.count; ++i) {
            Slot s;
            s.edge = edge;
            s.rect = fonts_->AddCustomRectRegular(SlotWidth(edge), edge);
            slots_.push_back(s);
        }
    }
}

bool UiAtlas::Located() {
    if (located_)
        return true;
    if (!fonts_ || !fonts_->IsBuilt() || !fonts_->TexID || fonts_->TexWidth <= 0)
        return false;
    for (Slot& s : slots_) {
        const ImFontAtlasCustomRect* r = fonts_->GetCustomRectByIndex(s.rect);
        if (!r || !r->IsPacked())
            return false;
        s.x = r->X;
        s.y = r->Y;
    }
    located_ = true;
    return true;
}

int UiAtlas::used() const {
    int n = 0;
    for (const Slot& s : slots_)
        n += (s.key && !s.picture.expired()) ? 1 : 0;
    return n;
}

void UiAtlas::Copy(Slot& slot, const Texture& picture) {
    const int width = SlotWidth(slot.edge), height = slot.edge;
    // The place starts clear (white at alpha 0, as the font atlas' own empty texels), so
    // what a smaller picture does not cover, and the gaps, add no colour at the edges.
    std::vector<uint8_t> place(std::size_t(width) * std::size_t(height) * 4, 0);
    for (std::size_t i = 0; i < place.size(); i += 4)
        place[i] = place[i + 1] = place[i + 2] = 255;
    // The copies, each averaged 2 x 2 from the one before (edges repeated for odd sizes).
    std::vector<uint8_t> level(picture.pixels());
    int w = picture.width(), h = picture.height();
    for (int l = 0; l < kLevels; ++l) {
        if (l > 0) {
            const int nw = Shrunk(w, 1), nh = Shrunk(h, 1);
            std::vector<uint8_t> next(std::size_t(nw) * std::size_t(nh) * 4);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                const int sx = std::min(2 * x + dx, w - 1);
                                const int sy = std::min(2 * y + dy, h - 1);
                                sum +=
                                    level[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4 +
                                          std::size_t(c)];
                            }
                        next[(std::size_t(y) * std::size_t(nw) + std::size_t(x)) * 4 +
                             std::size_t(c)] = uint8_t((sum + 2) / 4);
                    }
            level.swap(next);
            w = nw;
            h = nh;
        }
        int ox = 0, oy = 0;
        LevelOrigin(l, slot.edge, ox, oy);
        for (int y = 0; y < h; ++y)
            std::memcpy(&place[(std::size_t(oy + y) * std::size_t(width) + std::size_t(ox)) * 4],
                        &level[std::size_t(y) * std::size_t(w) * 4], std::size_t(w) * 4);
    }
    // Into the UI drawer's texture, and into the atlas' own pixels that it was made from.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, GLuint(std::uintptr_t(fonts_->TexID)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    place.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    if (unsigned int* pixels = fonts_->TexPixelsRGBA32) {
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[std::size_t(slot.y + y) * std::size_t(fonts_->TexWidth) +
                                std::size_t(slot.x)],
                        &place[std::size_t(y) * std::size_t(width) * 4], std::size_t(width) * 4);
    }
    slot.version = picture.version();
}

std::optional<UiPicture> UiAtlas::Place(const TextureRef& picture, float drawnPx) {
    if (!picture || !Located())
        return std::nullopt;
    const int size = std::max(picture.get()->width(), picture.get()->height());
    Slot* slot = nullptr;
    for (Slot& s : slots_) {
        if (s.key == picture.get() && !s.picture.expired() && s.picture.lock() == picture) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        for (Slot& s : slots_) {  // the smallest free place it fits (classes in order)
            if (s.edge >= size && (!s.key || s.picture.expired())) {
                slot = &s;
                break;
            }
        }
        if (!slot)
            return std::nullopt;
        slot->picture = picture;
        slot->key = picture.get();
        slot->version = 0;
    }
    if (slot->version != picture->version())
        Copy(*slot, *picture);
    // The smallest copy still at least as large as it is drawn.
    int l = 0;
    while (l + 1 < kLevels && float(Shrunk(size, l + 1)) >= drawnPx)
        ++l;
    int ox = 0, oy = 0;
    LevelOrigin(l, slot->edge, ox, oy);
    const float tw = float(fonts_->TexWidth), th = float(fonts_->TexHeight);
    const int x = slot->x + ox, y = slot->y + oy;
    UiPicture out;
    out.texture = unsigned(std::uintptr_t(fonts_->TexID));
    out.u0 = float(x) / tw;
    out.v0 = float(y) / th;
    out.u1 = float(x + Shrunk(picture->width(), l)) / tw;
    out.v1 = float(y + Shrunk(picture->height(), l)) / th;
    return out;
}

}  // namespace engine
