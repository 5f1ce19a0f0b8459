// libFuzzer target: the content checker on a content folder whose one listed scene is the input. No
// input may crash it, and each fault it finds is one non-empty line.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/SceneChecker.h"
#include "game/common/CheckRules.h"

namespace {

// The scene's own name when it is one a list may hold, so that the file is read as the list names it.
std::string sceneName(std::string_view text) {
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object() || !json.contains("scene") || !json["scene"].is_string()) return "Fuzz";
    const std::string name = json["scene"].get<std::string>();
    if (name.empty() || name.size() > 64) return "Fuzz";
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != ' ') return "Fuzz";
    return name;
}

const std::filesystem::path& contentDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dashfield-checker-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path scenes = contentDir() / "scenes";
    std::filesystem::remove_all(scenes);
    std::filesystem::create_directories(scenes);
    const std::string name = sceneName(text);
    std::ofstream(scenes / "list.json") << nlohmann::json{{"scenes", {name}}}.dump();
    std::ofstream(scenes / (name + ".json"), std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(size));
    static const dash::CheckRules rules = dash::gameCheckRules();
    for (const std::string& fault : dash::checkContent(contentDir(), rules))
        if (fault.empty() || fault.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
