/*
 * Turns an exception caught by CallAdHandler into one error line naming the event and its source.
 */
#include "engine/ads/ad_event.h"

#include <string>

#include "engine/core/log.h"

namespace engine::detail {

void LogThrowingAdHandler(std::string_view what, std::string_view source, const char* message) {
    Log::Error("ads: " + std::string(what) + " handler of " + std::string(source) +
               " threw: " + message);
}

}  // namespace engine::detail
