#pragma once
// The advertising identifiers (content/data/ads.json): a test set and a live set, each
// with the display-ad application and ad-unit identifiers and the video-ad game id, and
// the test-mode switch that picks the set. In the test set the rectangle uses the
// banner's ad-unit identifier.
//
// Forms: application id "<publisher>~<10 digits>", ad-unit id "<publisher>/<10 digits>",
// video game id 7 decimal digits.

#include <string>
#include <string_view>

namespace content {

struct AdIdentifiers {
    std::string appId;
    std::string bannerId;
    std::string rectId;
    std::string interstitialId;
    std::string rewardedId;
    std::string videoGameId;
};

struct AdsSettings {
    bool testmode = true;
    AdIdentifiers test;
    AdIdentifiers live;
};

// Parses and validates; throws DataError naming the file and field.
AdsSettings ParseAdsSettings(std::string_view text, const std::string& file);
AdsSettings LoadAdsSettings();

}  // namespace content
