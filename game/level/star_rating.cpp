#include "game/level/star_rating.h"

#include <algorithm>
#include <cmath>

#include "game/progress/progress_store.h"

namespace game {

StarRating RateWin(const WinMeasure& win) {
    StarRating r;
    // Comparisons with a NaN are false, so a measure that is not a number earns nothing.
    // The time counts as the player sees it, in whole seconds rounded up.
    r.inTime = win.par > 0 && win.seconds >= 0.0 && WholeSeconds(win.seconds) <= win.par;
    r.parked = win.inBay >= kParkedShare && win.headingDegrees >= 0.0f &&
               win.headingDegrees <= kParkedHeadingDegrees;
    r.stars = 1 + int(r.inTime) + int(r.parked);
    return r;
}

float HeadingErrorDegrees(const engine::Vec3& carForward, const engine::Vec3& bayForward) {
    const float a = std::hypot(carForward.x, carForward.z);
    const float b = std::hypot(bayForward.x, bayForward.z);
    if (!(a > 1e-6f) || !(b > 1e-6f))
        return 90.0f;
    // |cos| of the angle between the two lines on the ground: the bay has no front.
    const float c = std::fabs(carForward.x * bayForward.x + carForward.z * bayForward.z) / (a * b);
    return glm::degrees(std::acos(std::clamp(c, 0.0f, 1.0f)));
}

int ParFromAutopilotTime(double slowestSeconds) {
    if (!(slowestSeconds > 0.0))
        return 5;
    const double withMargin = slowestSeconds * 1.25;
    return std::max(5, int(std::ceil(withMargin / 5.0 - 1e-9)) * 5);
}

int WholeSeconds(double seconds) {
    if (!(seconds > 0.0))
        return 0;
    if (seconds >= 2e9)
        return 2000000000;
    // A time a hair over a whole second from the clock's steps (14.000000001) is 14.
    return int(std::ceil(seconds - 1e-6));
}

void RecordWin(ProgressStore& store, int level, const StarRating& rating, double seconds) {
    const std::string starsKey = ProgressStore::Key(ProgressStore::kStars, level);
    const int stars = std::clamp(rating.stars, 1, 3);
    if (store.GetInt(starsKey) < stars)
        store.SetInt(starsKey, stars);
    const int whole = WholeSeconds(seconds);
    if (whole <= 0)
        return;
    const std::string timeKey = ProgressStore::Key(ProgressStore::kBestTime, level);
    const int best = store.GetInt(timeKey);
    if (!store.HasKey(timeKey) || best <= 0 || whole < best)
        store.SetInt(timeKey, whole);
}

std::string StarsNote(const WinMeasure& win, const StarRating& rating) {
    if (rating.inTime && rating.parked)
        return "Quick and neat: " + std::to_string(WholeSeconds(win.seconds)) + " s, par " +
               std::to_string(win.par) + " s";
    std::string note;
    if (!rating.inTime)
        note = "Time " + std::to_string(WholeSeconds(win.seconds)) + " s, par " +
               std::to_string(win.par) + " s";
    if (!rating.parked) {
        if (!note.empty())
            note += "  \xC2\xB7  ";
        if (!(win.inBay >= kParkedShare)) {
            const int percent = int(std::floor(std::clamp(win.inBay, 0.0f, 1.0f) * 100.0f));
            note += "Park further in: " + std::to_string(percent) + "% in the bay";
        } else {
            const int degrees = int(std::ceil(std::clamp(win.headingDegrees, 0.0f, 90.0f)));
            note += "Park straighter: " + std::to_string(degrees) + "\xC2\xB0 off the bay's line";
        }
    }
    return note;
}

}  // namespace game
