#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/AssetManifest.h"
#include "hosts/desktop/Gl.h"

namespace dash {

/// Pictures by asset name, each read once from the file the content's asset manifest gives it (under
/// `<content>/pictures/`) into a texture.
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
    /// What each picture is (it must outlive the cache); give it before the first find. Without it no
    /// picture has a file.
    void setAssets(const AssetManifest& assets) { assets_ = &assets; }
    /// The picture, or one with texture 0 when it has no file or its file cannot be read (then its stand-in
    /// is drawn; a picture the manifest does not declare, or a file that cannot be read, is reported once).
    const Picture& find(std::string_view name);
    /// What the manifest says of the picture, or nullptr when it does not declare it.
    const PictureAsset* asset(std::string_view name) const {
        return assets_ ? assets_->picture(name) : nullptr;
    }

private:
    Picture load(const std::string& name) const;

    std::filesystem::path directory_;
    const AssetManifest* assets_ = nullptr;
    std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace dash
