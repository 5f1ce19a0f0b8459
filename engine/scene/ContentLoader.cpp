/*
 * Turns a content folder into one Content, or into a single line saying what stopped it.
 * loadContent reads the scene list first, then each listed scene in order, then the asset
 * manifest, and gives up at the first fault. The file reads all pass through readContentFile,
 * which an installed reader can take over, so a reader has to be set before loading starts.
 * Parsing is kept apart from reading, so a scene list can also be checked from text alone.
 */
#include "engine/scene/ContentLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/core/QuotedText.h"
#include "engine/scene/SceneFile.h"

namespace dash {

namespace {

using Json = nlohmann::json;

// Shared by the whole program; null means that files come from the file system.
ContentFileReader contentFileReader = nullptr;
constexpr const char* kListFile = "list.json";

std::filesystem::path scenesDir(const std::filesystem::path& contentDir) {
    return contentDir / "scenes";
}

/// Scene names become file names: letters, digits, '_', '-' and spaces only, so no name leaves the folder.
bool safeSceneName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == ' ';
        // Refusing dots and slashes is what stops a name such as "../other" from leading out of
        // the scenes folder.
        if (!plain) return false;
    }
    return true;
}

}  // namespace

void setContentFileReader(ContentFileReader reader) {
    contentFileReader = reader;
}

bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    // An installed reader replaces all that follows, the size limit included.
    if (contentFileReader != nullptr) return contentFileReader(file, text, error);
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = file.string() + ": cannot be read: " + code.message();
        return false;
    }
    // Compared before anything is read into memory. The limit is 128 * 1048576 = 134217728 bytes,
    // and a file of exactly that size still passes.
    if (size > kLargestContentFile) {
        error = file.string() + ": is " + std::to_string(size) + " bytes, more than a content file may hold";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream whole;
    // Inserting a stream buffer that yields no characters sets the output stream's fail bit, so an
    // empty file skips the step and gives an empty text.
    if (size > 0) whole << in.rdbuf();
    text = whole.str();
    return true;
}

std::optional<SceneOrder> parseSceneList(std::string_view text, std::string& error) {
    const std::string where = std::string(kListFile) + ": ";
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json list = Json::parse(text.begin(), text.end(), nullptr, false);
    if (list.is_discarded()) {
        error = where + "not JSON";
        return std::nullopt;
    }
    const auto scenes = list.is_object() ? list.find("scenes") : list.end();
    const auto opening = list.is_object() ? list.find("opening") : list.end();
    // Comparing key counts catches unknown keys: {"scenes": ["A"], "openin": "A"} holds 2 keys
    // where only 1 is expected, so a misspelt "opening" is refused instead of ignored.
    const std::size_t keys = 1 + (opening != list.end() ? 1 : 0);
    if (!list.is_object() || scenes == list.end() || !scenes->is_array() || list.size() != keys) {
        error = where + "expects {\"scenes\": [\"FirstScene\", ...], \"opening\": \"FirstScene\"}";
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> listed;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& entry = (*scenes)[i];
        const std::string position = where + "scene " + std::to_string(i) + ": ";
        if (!entry.is_string() || !safeSceneName(entry.get<std::string>())) {
            error = position + "a scene name may hold only letters, digits, spaces, \"_\" and \"-\", got " +
                    (entry.is_string() ? quotedJson(entry.get<std::string>()) : entry.type_name());
            return std::nullopt;
        }
        const std::string name = entry.get<std::string>();
        // The comparison is exact, so "Level" and "level" count as two scenes.
        if (!listed.insert(name).second) {
            error = position + quotedJson(name) + " is listed twice";
            return std::nullopt;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        error = where + "the list names no scene";
        return std::nullopt;
    }
    SceneOrder order{std::move(names), 0};
    if (opening == list.end()) return order;
    // The search runs over order.names because names has been moved from. An "opening" that is not
    // a string takes the same path as one that is not listed.
    const auto named = opening->is_string()
                           ? std::find(order.names.begin(), order.names.end(), opening->get<std::string>())
                           : order.names.end();
    if (named == order.names.end()) {
        error = where + "\"opening\" must name a listed scene, got " +
                (opening->is_string() ? quotedJson(opening->get<std::string>()) : opening->type_name());
        return std::nullopt;
    }
    // The distance from the start is the build index: with names "Menu" and "Level", opening with
    // "Level" gives 1.
    order.opening = static_cast<int>(named - order.names.begin());
    return order;
}

std::optional<SceneOrder> readSceneList(const std::filesystem::path& contentDir, std::string& error) {
    std::string text;
    if (!readContentFile(scenesDir(contentDir) / kListFile, text, error)) return std::nullopt;
    return parseSceneList(text, error);
}

std::optional<SceneDescription> readSceneFile(const std::filesystem::path& contentDir,
                                              const std::string& name, std::string& error) {
    std::string text;
    if (!safeSceneName(name)) {
        error = quotedJson(name) + " is not a scene name";
        return std::nullopt;
    }
    const std::string fileName = name + ".json";
    if (!readContentFile(scenesDir(contentDir) / fileName, text, error)) return std::nullopt;
    auto scene = parseScene(text, fileName, error);
    // The name inside the file has to agree with the file's own, or a copied file could pass under
    // two names.
    if (scene && scene->name != name) {
        error = fileName + ": \"scene\" says " + quotedJson(scene->name) + ", but the list names the file " +
                quotedJson(name);
        return std::nullopt;
    }
    return scene;
}

std::optional<AssetManifest> readAssetManifest(const std::filesystem::path& contentDir, std::string& error) {
    const std::filesystem::path file = contentDir / kAssetManifestFile;
    std::string text;
    if (!readContentFile(file, text, error)) {
        // Content without a manifest (a test's, a tool's) declares nothing; one that is there must be read.
        std::error_code code;
        // Only a file known to be absent counts as no manifest; if its existence cannot be
        // determined, the read error stands.
        if (std::filesystem::exists(file, code) || code) return std::nullopt;
        // The failed read has left a message, which would otherwise accompany a successful result.
        error.clear();
        return AssetManifest{};
    }
    return parseAssetManifest(text, error);
}

std::shared_ptr<const Content> loadContent(const std::filesystem::path& contentDir, std::string& error) {
    const auto order = readSceneList(contentDir, error);
    if (!order) return nullptr;
    auto content = std::make_shared<Content>();
    for (const std::string& name : order->names) {
        auto scene = readSceneFile(contentDir, name, error);
        // Scenes are added in list order, which makes order->opening a valid index into the
        // content's scenes.
        if (!scene || !content->add(std::move(*scene), error)) return nullptr;
    }
    auto assets = readAssetManifest(contentDir, error);
    if (!assets) return nullptr;
    content->setAssets(std::move(*assets));
    content->setOpening(order->opening);
    error.clear();
    return content;
}

}  // namespace dash
