#pragma once
// The layout of a UI object: where its rectangle lies on the design screen (1920x1080
// design px, (0, 0) top-left, y down; see design_screen.h).
//
// Anchors and pivot are fractions of a rect, (0, 0) its top-left and (1, 1) its
// bottom-right corner. The rect is laid out inside its parent's rect:
//   - the anchors pick two points of the parent's rect (anchorMin, anchorMax). When they
//     are equal the rect has a fixed size; when they differ on an axis the rect stretches
//     with the parent along that axis;
//   - size = (anchorMax - anchorMin) * parent size + sizeDelta;
//   - the pivot point (pivot of the rect itself) sits at the point lerp(anchorMin,
//     anchorMax, pivot) of the parent, moved by anchoredPosition (positive y moves down).
// A size that comes out negative on an axis is taken as 0 (an empty rect at the pivot).
//
// Scale: the transform's local scale (x, y) multiplies the rect about its pivot point, and
// everything laid out inside it with it, so a button at scale (4, 4, 4) is drawn and hit
// four times as wide and as high as at scale 1 around the same pivot point. Negative
// scales mirror the rect. z and the transform's position and rotation are ignored: UI
// rects are always axis-aligned and placed by anchoredPosition only.
//
// Orientation: a rect may carry a second placement (`portrait`) for portrait design
// screens (DesignScreen::Portrait(), a window taller than wide); the five layout fields
// are then taken from it while the screen is portrait. The choice is made at every
// layout, so a resized window needs no frame to lay out anew.
//
// Parents: the rect is laid out in the rect of its parent object if that object has a
// UiRect; an object whose parent has none (or that has no parent) is laid out in the
// full design screen. Whether the component is enabled does not change the layout.
//
// Example: a 300x120 button 40 px above the bottom centre of the screen:
//   rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
//   rect.pivot = {0.5f, 1.0f};
//   rect.anchoredPosition = {0.0f, -40.0f};
//   rect.sizeDelta = {300.0f, 120.0f};

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

class UiRect : public Component {
  public:
    // Point of the parent's rect (fraction per axis) that the rect's min corner follows
    // when stretching. Default (0.5, 0.5): the parent's centre.
    Vec2 anchorMin{0.5f, 0.5f};
    // As anchorMin, for the max corner. Default (0.5, 0.5).
    Vec2 anchorMax{0.5f, 0.5f};
    // Point of the rect itself (fraction per axis) that is placed, and that scaling keeps
    // in place. Default (0.5, 0.5): its centre.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from its anchor point, design px (y down). Default (0, 0).
    Vec2 anchoredPosition{0.0f, 0.0f};
    // Size in design px added to the span between the anchors. With equal anchors this is
    // the size. Default 100 x 100.
    Vec2 sizeDelta{100.0f, 100.0f};
    // A root rect drawn above every rect without it (and hit before them), whichever
    // scene made it first: for notices kept alive across scenes. Default false.
    bool onTop = false;

    // The five layout fields above, as one value.
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition{0.0f, 0.0f};
        Vec2 sizeDelta{100.0f, 100.0f};
    };
    // The placement used instead of the fields above on a portrait design screen. None
    // (the default): the same placement in both orientations.
    std::optional<Placement> portrait;
    // The placement in force for the current design screen.
    Placement placement() const;
    // The placement a layout change at run time should edit: `portrait` while the screen
    // is portrait and one is set, else the fields above.
    Vec2& activeAnchoredPosition();

    // Sets both anchors to the same point (a fixed-size rect).
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Anchors on the parent's corners with no size delta: the rect fills its parent.
    void Stretch();

    // The rect as drawn and hit, in design px, after the layout and the scales of this
    // object and of every UiRect parent above it.
    PixelRect ScreenRect() const;

    // The rect laid out in `parentRect`, before any scale, and the pivot point in it.
    PixelRect LayoutIn(const PixelRect& parentRect, Vec2* pivotPoint = nullptr) const;

    // The UiRect of the parent object, or null when the parent has none (or there is no
    // parent): the rect is then laid out in the design screen.
    UiRect* parentRect() const;
};

}  // namespace engine
