/*
 * Compares an output path with the files of the run's store and of the default store, and throws
 * UsageError at the first match.
 */
#include "hosts/cli/OutputGuard.h"

#include "engine/store/DataDir.h"
#include "engine/store/StoreFiles.h"
#include "hosts/cli/Arguments.h"

namespace dash {

void refuseOutputOverStore(std::string_view option, const std::string& output,
                           const std::filesystem::path& dataDir) {
    // Empty means no output was asked for, and "-" is standard output, so neither names a file.
    if (output.empty() || output == "-") return;
    for (const std::filesystem::path& dir : {dataDir, defaultDataDir()}) {
        if (dir.empty()) continue;
        if (const auto file = storeFileAt(output, settingsFile(dir)))
            throw UsageError(std::string(option) + " " + output + " is the settings store's own file " +
                             file->string() + ": writing it would wipe the saved game; choose another file");
    }
}

}  // namespace dash
