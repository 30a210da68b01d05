#pragma once
// Where things go on the game's screens, at every window shape. Anything new on a screen
// takes its spot from here (or keeps to these rules), so that nothing the player can touch
// overlaps another thing or sits under an ad, whatever the window.
//
// The screen. Layouts are in design px (engine/ui/design_screen.h): the design screen covers
// the window and is at least 1920x1080 when the window is landscape and at least 1080x1920
// when it is portrait (taller than wide). A wider or taller window only adds room along one
// axis (800x600 gives 1920x1440, a phone held sideways 2400x1080, upright 1080x2400).
//
// The rules:
//   1. Everything is anchored to a corner, an edge or the centre of its screen (or of a
//      card anchored so), never placed at an absolute spot that assumes a size.
//   2. Where the landscape arrangement does not fit in 1080 design px of width, the
//      element gets a portrait placement (widgets.h OnPortrait); one rect, two places.
//   3. The ad slots are kept free on the screens that show them: the banner (728x90) at
//      the top centre of the garage and the level grid, at the top-left over the complete
//      and failed panels; the medium rectangle (300x250) at the bottom-left over the pause,
//      complete and failed panels.
//   4. The driving controls hug the screen's edges (kEdge in from them) and leave the
//      middle of the view to the road: steering bottom-left, pedals bottom-right, the
//      gear row right above the pedals, the level label top-left, music and
//      pause top-right.
//   5. Touch size: a control or button of the driving screen is at least kMinTouch design
//      px on each side (at a phone's scale of 1, about 7 mm).
//   6. The upper middle of the driving screen, under the top row, is kept free of
//      controls for messages: kHintLine (the level's hint) and kCue (the bay cue), and
//      the clear part of the view (kClear*) for markers. What goes there must not take
//      clicks (a Text passes them through; an Image needs raycastTarget off).

#include "content/ui/widgets.h"

namespace content::ui::layout {

// Distance of the driving controls from the screen's edges, design px.
inline constexpr float kEdge = 40.0f;
// Smallest side of a control or button on the driving screen, design px.
inline constexpr float kMinTouch = 110.0f;

// A spot on screen: its landscape place and its portrait place.
struct Spot {
    Place landscape;
    Place portrait;
};

// --- the driving screen (top row)
inline constexpr Spot kLevelLabel{{{0, 0}, {kEdge + 20, 60}, {520, 90}, {0, 0}},
                                  {{0, 0}, {kEdge + 10, 60}, {520, 90}, {0, 0}}};
// Pause, then the next and previous track to its left, kTopButton square.
inline constexpr float kTopButton = 120.0f;
inline constexpr Place kPauseButton{{1, 0}, {-kEdge - 20, 60}, {kTopButton, kTopButton}, {1, 0}};
inline constexpr Place kNextTrackButton{
    {1, 0}, {-kEdge - 20 - kTopButton - 20, 60}, {kTopButton, kTopButton}, {1, 0}};
inline constexpr Place kPrevTrackButton{
    {1, 0}, {-kEdge - 20 - 2 * (kTopButton + 20), 60}, {kTopButton, kTopButton}, {1, 0}};
// The view button (chase, top, driver): landscape, left of the track buttons in the top
// row; upright, where the top row has no room left, under the pause button, below the
// hint's band and right of the cue's.
inline constexpr Spot kViewButton{
    {{1, 0}, {-kEdge - 20 - 3 * (kTopButton + 20), 60}, {kTopButton, kTopButton}, {1, 0}},
    {{1, 0}, {-kEdge - 20, 370}, {kTopButton, kTopButton}, {1, 0}}};

// The rear camera's picture while reversing (16:9), on the left below the hint's band and
// above the steering controls; upright also below the cue's band. It takes no clicks.
inline constexpr Spot kRearPicture{{{0, 0}, {kEdge, 360}, {480, 270}, {0, 0}},
                                   {{0, 0}, {kEdge, 420}, {480, 270}, {0, 0}}};

// The parking sensors' arcs round a small car, on the right under the top row (landscape)
// or under the view button (upright), above the gear row. They take no clicks.
inline constexpr Spot kSensorDisplay{{{1, 0}, {-kEdge, 200}, {200, 360}, {1, 0}},
                                     {{1, 0}, {-kEdge, 510}, {200, 360}, {1, 0}}};

// The demonstration's banner (its label and its Stop button): landscape, in the middle of
// the top row between the level label and the view button; upright, where the top row has
// no room, on the left above the steering controls and clear of the gear row.
inline constexpr Spot kDemoBanner{{{0.5f, 0}, {0, 60}, {660, 120}, {0.5f, 0}},
                                  {{0, 1}, {kEdge, -500}, {660, 120}, {0, 1}}};

// --- the driving screen (message bands, see rule 6)
// Under the top row (which ends 180 px down), centred: the level's hint, a title line and
// a line of text. Narrower than the gap between the level label and the music buttons is
// not needed: it starts below both.
inline constexpr Spot kHintLine{{{0.5f, 0}, {0, 200}, {1060, 150}, {0.5f, 0}},
                                {{0.5f, 0}, {0, 200}, {1000, 150}, {0.5f, 0}}};
// The bay cue ("Pull forward" and the distance) under the hint's band, centred: high in
// the view, clear of the car the chase view frames in the lower middle and of the
// controls. It shows once the car is in the bay, when the hint has long gone.
inline constexpr Spot kCue{{{0.5f, 0}, {0, 230}, {640, 170}, {0.5f, 0}},
                           {{0.5f, 0}, {0, 230}, {640, 170}, {0.5f, 0}}};
// The clear part of the view between those bands and the controls, as distances in from
// the screen's edges (left, top, right, bottom), for markers drawn over the 3D view.
// (Half the bay marker's 150 px beyond the top row and the gear row.)
inline constexpr float kClearLeft = 100.0f, kClearTop = 255.0f, kClearRight = 120.0f,
                       kClearBottom = 565.0f;

// --- the driving screen (controls; corner-anchored, the same in both orientations: at
// 1080 px of width the left and right groups still keep 120 px apart)
inline constexpr float kBottom = 60.0f;  // bottom margin of the steering and pedals
inline constexpr Place kGasPedal{{1, 1}, {-kEdge, -kBottom}, {200, 300}, {1, 1}};
inline constexpr Place kBrakePedal{{1, 1}, {-kEdge - 240, -kBottom}, {200, 200}, {1, 1}};
inline constexpr Place kSteerLeft{{0, 1}, {kEdge, -kBottom}, {200, 200}, {0, 1}};
inline constexpr Place kSteerRight{{0, 1}, {kEdge + 240, -kBottom}, {200, 200}, {0, 1}};
inline constexpr Place kSteeringWheel{{0, 1}, {kEdge, -kBottom}, {380, 380}, {0, 1}};
inline constexpr Place kJoystick{{0, 1}, {kEdge, -kBottom}, {320, 320}, {0, 1}};
inline constexpr Place kTiltHint{{0, 1}, {kEdge, -kBottom}, {600, 70}, {0, 1}};
// The gear row along the bottom edge, right above the pedals (R over the brake, D over
// the gas). Low in the view, it leaves the band where bays sit ahead of the car to the
// road. It is one group: mirrored for a left-handed player it moves to the other side as
// a whole and still reads R N D.
inline constexpr float kGearButtonHeight = 110.0f;
inline constexpr float kGearRowBottom = kBottom + 300 + 20;  // above the gas pedal
inline constexpr float kGearPitch = 155.0f;
inline constexpr Place kGearRow{
    {1, 1}, {-kEdge, -kGearRowBottom}, {3 * kGearPitch + 10 + 120, kGearButtonHeight}, {1, 1}};
// A place in the gear row: `slot` 0 is D (the rightmost), 1 N, 2 R; slot 3 is the gear
// indicator to the left of R.
inline constexpr Place GearSlot(int slot) {
    if (slot >= 3)
        return {{1, 1}, {-3 * kGearPitch - 10, -10}, {120, 90}, {1, 1}};
    return {{1, 1}, {-float(slot) * kGearPitch, 0}, {130, kGearButtonHeight}, {1, 1}};
}

}  // namespace content::ui::layout
