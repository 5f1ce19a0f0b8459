#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Content.h"
#include "engine/scene/SceneDescription.h"

namespace dash {

/// Room for the most objects a scene may hold written indented (about 800 bytes an object), and far
/// above any hand-made scene; stops a stray huge file from eating memory at start.
inline constexpr std::uintmax_t kLargestContentFile = 128u << 20;

/// Reads a whole content file (at most kLargestContentFile bytes); on failure says why in `error`.
bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// A way to read content files other than the file system's (a phone's package); false with `error`.
using ContentFileReader = bool (*)(const std::filesystem::path& file, std::string& text, std::string& error);
/// From now on readContentFile reads through `reader`; nullptr: the file system again.
void setContentFileReader(ContentFileReader reader);

/// What scenes/list.json says: the scenes in build order and the one the game opens with.
struct SceneOrder {
    std::vector<std::string> names;
    /// The build index of the opening scene ("opening" in the file; the first scene when not given).
    int opening = 0;
};

/// A scene list's text read as its scene order, or nothing with a one-line `error`.
std::optional<SceneOrder> parseSceneList(std::string_view text, std::string& error);

/// The scene list of `contentDir`/scenes/list.json, or nothing with a one-line `error`.
std::optional<SceneOrder> readSceneList(const std::filesystem::path& contentDir, std::string& error);

/// Reads and checks `contentDir`/scenes/<name>.json, whose "scene" must be `name`.
std::optional<SceneDescription> readSceneFile(const std::filesystem::path& contentDir,
                                              const std::string& name, std::string& error);

/// Reads the asset manifest of `contentDir` (assets.json): nothing declared, and no fault, when the
/// content has none; nothing with a one-line `error` when it cannot be read or is faulty.
std::optional<AssetManifest> readAssetManifest(const std::filesystem::path& contentDir, std::string& error);

/// Reads every listed scene and the asset manifest at once, so that a faulty file shows at start, into
/// the game's content. Returns nullptr with a one-line `error` on the first fault.
std::shared_ptr<const Content> loadContent(const std::filesystem::path& contentDir, std::string& error);

}  // namespace dash
