/*
 * Checks a content directory in two stages: the game's rules first, then, if they find no fault, a
 * real load. Findings of both stages go to standard output with exit code 1, while a bad command
 * line throws UsageError for the caller to report.
 */
#include <filesystem>
#include <ostream>

#include "engine/core/QuotedText.h"
#include "engine/scene/ContentLoader.h"
#include "game/common/CheckRules.h"
#include "hosts/cli/Arguments.h"
#include "hosts/cli/Commands.h"
#include "hosts/common/ContentDir.h"

namespace dash {

int runCheckCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dir;
    while (!args.done()) {
        const std::string word = args.take();
        if (isOption(word)) throw UsageError("unknown option " + word + " for check (see dashfield --help)");
        if (!dir.empty()) throw UsageError("check takes one DIR, got a second: " + quotedText(word));
        dir = word;
    }
    if (dir.empty()) dir = defaultContentDir();
    std::error_code ignored;
    // The error_code overload does not throw, so a path that cannot be examined is refused like
    // one that is no directory.
    if (!std::filesystem::is_directory(dir, ignored))
        throw UsageError("check: " + dir.string() + " is not a directory");
    (void)err;
    const std::vector<std::string> faults = checkContent(dir, gameCheckRules());
    for (const std::string& fault : faults)
        out << fault << '\n';
    if (!faults.empty()) return 1;
    std::string error;
    const std::shared_ptr<const Content> content = loadContent(dir, error);
    if (!content) {
        out << error << '\n';
        return 1;
    }
    out << "content is sound: " << content->scenes().size() << " scenes\n";
    return 0;
}

}  // namespace dash
