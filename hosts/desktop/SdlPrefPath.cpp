#include "hosts/desktop/SdlPrefPath.h"

#include <SDL.h>

namespace dash {

std::filesystem::path sdlPrefPath() {
    // No organisation: on a desktop the folder is then the one XDG names, .../dashfield/.
    char* path = SDL_GetPrefPath("", "dashfield");
    if (path == nullptr) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace dash
