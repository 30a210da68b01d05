#pragma once
// What the video-ad network reports to the game (VideoAds::AddListener). Every call comes
// from VideoAds' frame hook on the main thread, in the order things happened; a listener
// may call back into VideoAds (Show from OnVideoAdReady, ...) and what that causes arrives
// in the next frame. What a listener throws is caught and logged.

#include <string>

namespace engine {

// How a shown video ended. The numbers are those the game stores.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VideoAdsListener {
  public:
    virtual ~VideoAdsListener() = default;
    // A placement has a video ready to show.
    virtual void OnVideoAdReady(const std::string& /*placementId*/) {}
    // Something went wrong (a load failed, a show could not start); `message` says what.
    virtual void OnVideoAdError(const std::string& /*message*/) {}
    // A video went on screen.
    virtual void OnVideoAdStart(const std::string& /*placementId*/) {}
    // A Show() ended: every Show() call ends in exactly one finish, Failed when the video
    // could not start (after an OnVideoAdError) or failed while playing.
    virtual void OnVideoAdFinish(const std::string& /*placementId*/, ShowResult /*result*/) {}
};

}  // namespace engine
