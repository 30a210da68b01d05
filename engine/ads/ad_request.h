#pragma once
// What a display ad asks for when it loads. The game asks for plain ads, with no
// targeting, so a request carries nothing yet; the builder keeps call sites in the shape
// they will keep once keywords or content ratings are added:
//
//   banner.LoadAd(engine::AdRequest::Builder().Build());

namespace engine {

class AdRequest {
  public:
    class Builder {
      public:
        AdRequest Build() const { return AdRequest(); }
    };
};

}  // namespace engine
