#include "hosts/desktop/HostMessage.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace dash {

namespace {

#if !defined(__ANDROID__) && !defined(__APPLE__)
// SDL's own output would put "INFO: " first; the game's messages read the same from every host.
void toStandardError(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                     const char* message) {
    std::fprintf(stderr, "dashfield: %s\n", message);
}
#endif

}  // namespace

void tell(std::string_view message) {
#if !defined(__ANDROID__) && !defined(__APPLE__)
    static const bool routed = [] {
        SDL_LogSetOutputFunction(toStandardError, nullptr);
        return true;
    }();
    (void)routed;
#endif
    SDL_Log("%s", std::string(message).c_str());
}

}  // namespace dash
