// Script lines that drive the simulated advertising service: `T ads fill|nofill|finish|skip|fail`.
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAds.h"
#include "engine/core/QuotedText.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

// Both refusals of checkAds show this list, so it has to change together with the comparisons
// there.
constexpr const char* kWords = "fill, nofill, finish, skip or fail";

std::optional<std::string> checkAds(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::string("ads expects one word (") + kWords + ")";
    const std::string& word = args[0];
    if (word == "fill" || word == "nofill" || word == "finish" || word == "skip" || word == "fail")
        return std::nullopt;
    return "ads expects " + std::string(kWords) + ", got " + quotedText(word);
}

// Reads args[0] without a size check, relying on checkAds having accepted exactly one word.
void applyAds(World& world, const std::vector<std::string>& args) {
    SimulatedAds& ads = world.service<SimulatedAds>();
    const std::string& word = args[0];
    if (word == "fill") ads.setFill(true);
    if (word == "nofill") ads.setFill(false);
    if (word == "finish") ads.finishCurrent(AdResult::Finished);
    if (word == "skip") ads.finishCurrent(AdResult::Skipped);
    if (word == "fail") ads.finishCurrent(AdResult::Failed);
}

// The constant exists for its initialiser: the comma expression runs add(), then yields true. The
// registry is built on first use, so the order of static initialisers across files does not
// matter.
const bool kAdsVerb = (InputVerbs::add("ads", {checkAds, applyAds}), true);

}  // namespace

}  // namespace dash
