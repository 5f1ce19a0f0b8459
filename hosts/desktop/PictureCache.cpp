/*
 * Turns picture names into OpenGL textures on first request and holds them until the cache is
 * destroyed. A lookup answers from the map or goes through load: manifest entry, file bytes, RGBA
 * pixels, mipmapped texture. A failed load is stored as texture 0 just like a success, so its file
 * is not tried again and its message is not repeated. A GL context must be current for loading and
 * for destruction.
 */
#include "hosts/desktop/PictureCache.h"

#include <stb/stb_image.h>

#include <string>

#include "hosts/desktop/HostMessage.h"
#include "hosts/desktop/SdlContentFile.h"

namespace dash {

PictureCache::~PictureCache() {
    for (auto& [name, picture] : pictures_)
        if (picture.texture != 0) glDeleteTextures(1, &picture.texture);
}

const PictureCache::Picture& PictureCache::find(std::string_view name) {
    if (auto found = pictures_.find(name); found != pictures_.end()) return found->second;
    // Map nodes do not move, so references handed out earlier stay valid when later pictures are
    // added.
    return pictures_.emplace(std::string(name), load(std::string(name))).first->second;
}

PictureCache::Picture PictureCache::load(const std::string& name) const {
    if (name.empty()) return {};
    const PictureAsset* declared = asset(name);
    if (!declared) {
        if (assets_ && assets_->given)
            tell("the picture \"" + name + "\" is not in the content's assets.json; drawing a card");
        return {};
    }
    if (declared->file.empty()) return {};
    const std::filesystem::path file = directory_ / declared->file;
    // Through SDL's file streams, as a phone reads its package.
    std::string bytes, why;
    if (!readSdlContentFile(file, bytes, why)) {
        tell("picture " + file.string() + " cannot be read (" + why + "); drawing its stand-in");
        return {};
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which matches the GL_RGBA upload below.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        tell("picture " + file.string() + " cannot be read (" + stbi_failure_reason() +
             "); drawing its stand-in");
        return {};
    }
    Picture picture{0, {width, height}};
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating lets tiled coordinates beyond 1 start the picture again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace dash
