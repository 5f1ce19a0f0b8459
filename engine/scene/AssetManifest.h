#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Voice.h"
#include "engine/ui/StandInShape.h"

namespace dash {

/// What a host plays for a sound the content names.
struct SoundAsset {
    Voice voice = Voice::Blip;
    /// Which of the voice's variants (the enemy's arrivals differ in pitch and growl); 0 for the first.
    int variant = 0;
};

/// What a host shows for a picture the content names.
struct PictureAsset {
    /// Its file under the content's pictures/ folder; empty: it has none and is always drawn as its stand-in.
    std::string file;
    /// What is drawn when there is no file, or the file cannot be read.
    StandInShape standIn = StandInShape::Card;
    /// The way an arrow points on the screen (x right, y up); any length but zero.
    glm::vec2 points{0.f, 1.f};
};

/// Every sound and picture the content names, and what each is (content/assets.json), so that no host
/// guesses a sound or a shape from a name.
struct AssetManifest {
    std::map<std::string, SoundAsset, std::less<>> sounds;
    std::map<std::string, PictureAsset, std::less<>> pictures;
    /// False when the content has no manifest: then nothing is declared and nothing is checked against it.
    bool given = false;

    /// The sound of that name, or nullptr when it is not declared.
    const SoundAsset* sound(std::string_view name) const;
    /// The picture of that name, or nullptr when it is not declared.
    const PictureAsset* picture(std::string_view name) const;
};

/// The manifest's file name, in the content folder.
inline constexpr const char* kAssetManifestFile = "assets.json";

/// Reads a manifest's text (format: docs/scene-format.md); on a fault, nothing and one line in `error`
/// naming the file, the entry and the field.
std::optional<AssetManifest> parseAssetManifest(std::string_view text, std::string& error);

}  // namespace dash
