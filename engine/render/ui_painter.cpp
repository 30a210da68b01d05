#include "engine/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_order.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"

namespace engine {
namespace {

// Depth of a button's lip under its face, design px.
constexpr float kButtonLip = 6.0f;

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The product of the y scales of this object and of its UiRect parents: texts grow with
// the rect they sit in.
float TextScale(const GameObject& obj) {
    float s = 1.0f;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (!t->gameObject().GetComponent<UiRect>())
            break;
        s *= std::abs(t->localScale().y);
    }
    return s;
}

// The nearest button at or above `obj` (a caption dims with its button).
const Button* OwningButton(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (const auto* b = t->gameObject().GetComponent<Button>())
            return b;
    return nullptr;
}

// The turn of a UI object on screen about its rect's centre, radians, counter-clockwise
// (UI objects turn about Z only: the on-screen steering wheel).
float ScreenTurn(const GameObject& obj) {
    const Quat q = obj.transform().rotation();
    return 2.0f * std::atan2(q.z, q.w);
}

// The rect's four corners turned by `turn` about its centre (screen px, y down), top-left
// first and clockwise, as ImGui's quads take them.
void TurnedCorners(const ImVec2& a, const ImVec2& b, float turn, ImVec2 out[4]) {
    const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f;
    const float c = std::cos(turn), s = std::sin(turn);
    const ImVec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i].x - cx, dy = corners[i].y - cy;
        // Counter-clockwise as seen with y pointing down.
        out[i] = ImVec2(cx + dx * c + dy * s, cy - dx * s + dy * c);
    }
}

}  // namespace

void UiPainter::Draw(const World& world, const WindowFit& fit, ImDrawList& list) const {
    if (!fit.hasArea())
        return;
    UiDrawOrder::Collect(world, order_);
    const SpriteLibrary& sprites = SpriteLibrary::Of(world.engine());
    for (GameObject* obj : order_) {
        const auto* rect = obj->GetComponent<UiRect>();
        const PixelRect r = fit.ToWindow(rect->ScreenRect());
        const ImVec2 a(r.min.x, r.min.y), b(r.max.x, r.max.y);
        const Button* button = OwningButton(*obj);
        const Color tint = button ? button->TintColor() : Color::White();
        if (const auto* image = obj->GetComponent<Image>(); image && image->enabled()) {
            // Round corners (image.h), less on a flat rect so its ends stay round.
            const float scale = fit.scale() * TextScale(*obj);
            const float radius = image->cornerRadius >= 0.0f ? image->cornerRadius
                                 : button                    ? 16.0f
                                                             : 0.0f;
            const float rounding = std::min(radius * scale, 0.22f * r.height());
            const UiPicture picture =
                (!image->sprite.empty() && pictures_)
                    ? pictures_(sprites.Find(image->sprite), std::max(r.width(), r.height()))
                    : UiPicture{};
            const ImTextureID pictureId = ImTextureID(std::uintptr_t(picture.texture));
            const ImVec2 uv0(picture.u0, picture.v0), uv1(picture.u1, picture.v1);
            const float turn = ScreenTurn(*obj);
            const ImU32 colour = ToImColor(Multiply(image->color, tint));
            if (std::fabs(turn) > 1e-4f) {
                ImVec2 q[4];
                TurnedCorners(a, b, turn, q);
                if (picture.texture != 0) {
                    list.AddImageQuad(pictureId, q[0], q[1], q[2], q[3], uv0, ImVec2(uv1.x, uv0.y),
                                      uv1, ImVec2(uv0.x, uv1.y), colour);
                } else {
                    list.AddQuadFilled(q[0], q[1], q[2], q[3], colour);
                }
            } else if (picture.texture != 0) {
                list.AddImageRounded(pictureId, a, b, uv0, uv1,
                                     ToImColor(Multiply(image->color, tint)), rounding);
            } else {
                // A button's own face stands on a darker lip, so it reads as something to
                // press.
                if (button && &button->gameObject() == obj) {
                    const float lip = kButtonLip * fit.scale();
                    const Color c = Multiply(image->color, tint);
                    list.AddRectFilled(ImVec2(a.x, a.y + lip), ImVec2(b.x, b.y + lip),
                                       ToImColor({c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a}),
                                       rounding);
                }
                list.AddRectFilled(a, b, ToImColor(Multiply(image->color, tint)), rounding);
            }
        }
        const Text* text = obj->GetComponent<Text>();
        std::string_view shown;
        if (text && text->enabled())
            shown = text->text;
        if (const auto* field = obj->GetComponent<InputField>())
            shown = field->text();
        if (shown.empty() || !font_)
            continue;
        float size = (text ? text->fontSize : 36.0f) * TextScale(*obj) * fit.scale();
        const Color color = text ? text->color : Color::White();
        const char* begin = shown.data();
        const char* end = begin + shown.size();
        ImVec2 extent = font_->CalcTextSizeA(size, r.width(), 0.0f, begin, end);
        if (text && text->shrinkToFit && r.width() > 0.0f) {
            const ImVec2 whole = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
            if (whole.x > r.width()) {
                size *= 0.98f * r.width() / whole.x;
                extent = font_->CalcTextSizeA(size, r.width(), 0.0f, begin, end);
            }
        }
        const auto align = text ? text->alignment : Text::Alignment::Left;
        // Where a line of `width` px starts.
        auto lineX = [&](float width) {
            if (align == Text::Alignment::Center)
                return (r.min.x + r.max.x - width) * 0.5f;
            if (align == Text::Alignment::Right)
                return r.max.x - width;
            return r.min.x;
        };
        const float wrap = r.width() > 0 ? r.width() : 0.0f;
        const ImU32 ink = ToImColor(Multiply(color, tint));
        const bool rimmed = text && text->outline.a > 0.0f;
        const ImU32 rim = rimmed ? ToImColor(Multiply(text->outline, tint)) : 0;
        const float d = std::max(1.0f, size * 0.05f);
        auto draw = [&](ImVec2 at, const char* from, const char* to) {
            if (rimmed)
                for (const ImVec2 o : {ImVec2(-d, -d), ImVec2(d, -d), ImVec2(-d, d), ImVec2(d, d),
                                       ImVec2(0, d * 1.3f)})
                    list.AddText(font_, size, ImVec2(at.x + o.x, at.y + o.y), rim, from, to, wrap);
            list.AddText(font_, size, at, ink, from, to, wrap);
        };
        float y = (r.min.y + r.max.y - extent.y) * 0.5f;
        if (align == Text::Alignment::Left || std::find(begin, end, '\n') == end) {
            draw(ImVec2(lineX(extent.x), y), begin, end);
            continue;
        }
        // Several lines, centred or right-aligned: each line on its own, so that a short
        // line sits under the middle of a long one rather than at its left end.
        for (const char* line = begin;;) {
            const char* stop = std::find(line, end, '\n');
            const ImVec2 part = font_->CalcTextSizeA(size, r.width(), 0.0f, line, stop);
            if (stop > line)
                draw(ImVec2(lineX(part.x), y), line, stop);
            if (stop == end)
                break;
            y += std::max(part.y, size);
            line = stop + 1;
        }
    }
}

}  // namespace engine
