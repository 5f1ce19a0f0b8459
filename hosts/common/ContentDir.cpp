#include "hosts/common/ContentDir.h"

#include <cstdlib>
#include <system_error>

namespace dash {

std::filesystem::path defaultContentDir() {
    if (const char* fromEnv = std::getenv("DASH_CONTENT_DIR"); fromEnv != nullptr && *fromEnv != '\0')
        return fromEnv;
    std::error_code error;
    // The binary sits in build/<preset>/ of the source tree.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = exe.parent_path() / ".." / ".." / "content";
        if (std::filesystem::is_directory(beside, error)) return beside.lexically_normal();
    }
    return std::filesystem::path("content");
}

}  // namespace dash
