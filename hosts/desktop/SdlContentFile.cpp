/*
 * Loads a whole file into a string through an SDL stream, and installs that loader as the content
 * reader for as long as a guard object lives.
 */
#include "hosts/desktop/SdlContentFile.h"

#include <SDL.h>

#include "engine/scene/ContentLoader.h"

namespace dash {

bool readSdlContentFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr) {
        error = file.string() + ": cannot be read: " + SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(stream);
    bool read = false;
    // SDL reports an unknown size as a negative number, so this test must come before the cast to
    // unsigned, which would turn -1 into a huge size.
    if (size < 0) {
        error = file.string() + ": cannot be read: " + SDL_GetError();
    } else if (static_cast<std::uintmax_t>(size) > kLargestContentFile) {
        error = file.string() + ": is " + std::to_string(size) + " bytes, more than a content file may hold";
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        // A stream may hand a file over in pieces.
        while (done < bytes.size()) {
            const std::size_t got = SDL_RWread(stream, bytes.data() + done, 1, bytes.size() - done);
            if (got == 0) break;
            done += got;
        }
        // A zero read ends the loop early; then `bytes` keeps its full size with an unfilled tail,
        // so callers must heed the result.
        read = done == bytes.size();
        if (!read) error = file.string() + ": cannot be read: it ended early";
    }
    SDL_RWclose(stream);
    return read;
}

SdlContentReading::SdlContentReading() {
    setContentFileReader(readSdlContentFile);
}

SdlContentReading::~SdlContentReading() {
    setContentFileReader(nullptr);
}

}  // namespace dash
