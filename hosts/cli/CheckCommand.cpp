#include <filesystem>
#include <ostream>

#include "game/GameContent.h"
#include "hosts/cli/Arguments.h"
#include "hosts/cli/Commands.h"
#include "hosts/headless/ContentDir.h"

#if __has_include("engine/scene/SceneChecker.h")
#include "engine/scene/SceneChecker.h"
#define DASH_HAS_SCENE_CHECKER 1
#endif

namespace dash {

int runCheckCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dir;
    while (!args.done()) {
        const std::string word = args.take();
        if (isOption(word)) throw UsageError("unknown option " + word + " for check (see dashfield --help)");
        if (!dir.empty()) throw UsageError("check takes one DIR, got a second: \"" + word + "\"");
        dir = word;
    }
    if (dir.empty()) dir = defaultContentDir();
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored))
        throw UsageError("check: " + dir.string() + " is not a directory");
#ifdef DASH_HAS_SCENE_CHECKER
    (void)err;
    const std::vector<std::string> faults = checkContent(dir);
    for (const std::string& fault : faults)
        out << fault << '\n';
    if (!faults.empty()) return 1;
    std::string error;
    const std::shared_ptr<SceneList> scenes = loadGameScenes(dir, error);
    if (!scenes) {
        out << error << '\n';
        return 1;
    }
    out << "content is sound: " << scenes->size() << " scenes\n";
    return 0;
#else
    (void)out;
    err << "dashfield: this build has no content checker yet\n";
    return 1;
#endif
}

}  // namespace dash
