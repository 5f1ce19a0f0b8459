#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>

#include "hosts/desktop/Gl.h"

namespace dash {

/// Pictures by asset name, read once from `<content>/pictures/<name>.png` (or .jpg) into textures.
class PictureCache {
public:
    explicit PictureCache(std::filesystem::path contentDir)
        : directory_(std::move(contentDir) / "pictures") {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        GLuint texture = 0;
        glm::ivec2 size{0};
    };
    /// The picture, or one with texture 0 when no file holds it (reported once per name).
    const Picture& find(std::string_view name);

private:
    Picture load(const std::string& name) const;

    std::filesystem::path directory_;
    std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace dash
