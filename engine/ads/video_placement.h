#pragma once
// One placement of the video-ad network: a named slot the game shows videos in, booked
// with how its videos play. Added to VideoAds before or after Initialize.

#include <string>

namespace engine {

struct VideoPlacement {
    std::string id;                 // the placement's name, as the game asks for it
    bool rewarded = false;          // the player is told a reward waits at the end. Default no.
    double durationSeconds = 5.0;   // real s a video runs. Default 5.
    double skipAfterSeconds = 0.0;  // real s until skip is offered; < 0: never. Default 0.

    // A skippable interstitial video: 5 s, skip offered at once.
    static VideoPlacement Interstitial(std::string id) { return {std::move(id), false, 5.0, 0.0}; }
    // A rewarded video: 15 s, skip (which forfeits the reward) offered after 5 s.
    static VideoPlacement Rewarded(std::string id) { return {std::move(id), true, 15.0, 5.0}; }
};

}  // namespace engine
