#include "hosts/common/ContentDir.h"

#include <cstdlib>
#include <system_error>

namespace dash {

std::filesystem::path defaultContentDir() {
    if (const char* fromEnv = std::getenv("DASH_CONTENT_DIR"); fromEnv != nullptr && *fromEnv != '\0')
        return fromEnv;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Installed, the content sits where cmake/Packaging.cmake put it (DASH_CONTENT_FROM_BIN, seen from
        // bin/); built, the binary sits in build/<preset>/ of the source tree.
        for (const char* relative : {DASH_CONTENT_FROM_BIN, "../../content"}) {
            const std::filesystem::path candidate = exe.parent_path() / relative;
            if (std::filesystem::is_directory(candidate / "scenes", error))
                return candidate.lexically_normal();
        }
    }
    return std::filesystem::path("content");
}

}  // namespace dash
