#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/store/DataDir.h"
#include "hosts/cli/Commands.h"
#if defined(DASH_HAS_DESKTOP)
#include "hosts/desktop/SdlPrefPath.h"
#endif

int main(int argc, char** argv) {
#if defined(DASH_HAS_DESKTOP)
    // Where XDG's folders are absent (a phone), saves go where SDL says the platform keeps an app's files.
    dash::setPlatformDataDir(dash::sdlPrefPath);
#endif
    try {
        const std::vector<std::string> words(argv + 1, argv + argc);
        return dash::runCommandLine(words, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << "dashfield: " << failure.what() << '\n';
        return 1;
    }
}
