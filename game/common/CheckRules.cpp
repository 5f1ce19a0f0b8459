/*
 * Builds the game's check rules from a shared base, then passes them through each function the
 * modes registered, in order of registration.
 */
#include "game/common/CheckRules.h"

#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/look/Look.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace dash {

namespace {

using AddRules = void (*)(CheckRules&);

std::vector<AddRules>& modes() {
    // Built on first use, so a registration running during another file's static initialization
    // still finds a live vector.
    static std::vector<AddRules> added;
    return added;
}

}  // namespace

bool addCheckRules(AddRules add) {
    modes().push_back(add);
    return true;
}

CheckRules gameCheckRules() {
    CheckRules rules;
    rules.assetFields = {{std::string(SoundSource::kClassName), "clip", "sounds"},
                         {std::string(Image::kClassName), "picture", "pictures"},
                         {std::string(Look::kClassName), "material", "materials"}};
    rules.codeAssets.push_back({"sounds", std::string(kClickSound), "every button"});
    for (AddRules add : modes())
        add(rules);
    return rules;
}

}  // namespace dash
