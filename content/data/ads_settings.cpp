/*
 * Turns the advertising JSON text into a test set and a live set of identifiers, throwing
 * DataError at the first field that breaks its form. LoadAdsSettings finds the embedded text and
 * ParseAdsSettings reads the switch, then runs ParseSet on each set, so both must be complete
 * whichever one the switch picks.
 */
#include "content/data/ads_settings.h"

#include <cctype>

#include "content/data/embedded_data.h"
#include "content/data/json_reader.h"

namespace content {
namespace {

bool Digits(std::string_view s, std::size_t count) {
    if (s.size() != count)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "<publisher><sep><10 digits>" with a non-empty publisher.
std::string Id(const Field& set, std::string_view key, char separator) {
    Field f = set[key];
    const std::string id = f.String();
    const std::size_t at = id.find(separator);
    // The first separator counts, so a second one lands in the tail and fails Digits. Without the
    // npos test, npos + 1 would wrap to 0 and a bare ten-digit string would pass.
    if (at == 0 || at == std::string::npos || !Digits(std::string_view(id).substr(at + 1), 10))
        f.Fail(std::string("expected <publisher>") + separator + "<10 digits>");
    return id;
}

AdIdentifiers ParseSet(const Field& set) {
    AdIdentifiers ids;
    ids.appId = Id(set, "appId", '~');
    ids.bannerId = Id(set, "bannerId", '/');
    ids.rectId = Id(set, "rectId", '/');
    ids.interstitialId = Id(set, "interstitialId", '/');
    ids.rewardedId = Id(set, "rewardedId", '/');
    Field game = set["videoGameId"];
    ids.videoGameId = game.String();
    if (!Digits(ids.videoGameId, 7))
        game.Fail("expected 7 decimal digits");
    return ids;
}

}  // namespace

AdsSettings ParseAdsSettings(std::string_view text, const std::string& file) {
    const nlohmann::json doc = Field::Parse(text, file);
    Field root(doc, file, "");
    AdsSettings s;
    // A missing switch means test mode, but one that is present and not a boolean throws.
    s.testmode = root.Bool("testmode", true);
    s.test = ParseSet(root["test"]);
    s.live = ParseSet(root["live"]);
    if (s.test.rectId != s.test.bannerId)
        root["test"]["rectId"].Fail(
            "the test set's rectangle uses the banner's ad-unit identifier");
    return s;
}

AdsSettings LoadAdsSettings() {
    const std::string file = "ads.json";
    auto text = FindEmbedded(file);
    if (!text)
        throw DataError("content/data/ads.json: missing");
    return ParseAdsSettings(*text, file);
}

}  // namespace content
