#pragma once
// The game's own ad pictures: a promotion for "Spot On Pro", the game's fictional premium
// edition (a parking sign, its name and a "Get it" button on a sky gradient; the video
// drives a red car into a bay). The engine's ads painter draws its controls over them.

#include "engine/ads/ad_artwork.h"

namespace content::look {

class PromoAdArtwork : public engine::AdArtwork {
  public:
    void Banner(const engine::AdPen& pen, const engine::PixelRect& creative) const override;
    void Still(const engine::AdPen& pen) const override;
    void Video(const engine::AdPen& pen, float progress) const override;
};

}  // namespace content::look
