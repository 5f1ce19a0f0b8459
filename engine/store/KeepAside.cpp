/*
 * Moves a database and its companion files out of the way by renaming them to one shared,
 * time-stamped base name. The base is settled first, by trying numbered names until neither it nor
 * a companion of it is in use. Only then are the files renamed, the database before its
 * companions, so that they still belong together by name.
 */
#include "engine/store/KeepAside.h"

#include <ctime>
#include <system_error>
#include <vector>

#include "engine/store/StoreFiles.h"

namespace dash {

namespace {

constexpr int kMaxAttempts = 10000;

// The database first, then its companions: each goes with it.
std::vector<std::string_view> suffixes() {
    std::vector<std::string_view> all{""};
    all.insert(all.end(), kCompanionSuffixes.begin(), kCompanionSuffixes.end());
    return all;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Links are not followed, so a dangling link counts as taken. So does a name whose status cannot
// be read, since its type is then not not_found.
bool anyTaken(const std::filesystem::path& base) {
    for (const std::string_view suffix : suffixes()) {
        std::error_code ignored;
        if (std::filesystem::symlink_status(withSuffix(base, suffix), ignored).type() !=
            std::filesystem::file_type::not_found) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file, std::string* why) {
    const std::string stem = file.native() + ".damaged-" + timeStamp();
    std::filesystem::path kept;
    // The first try is the bare stamp, the second ends in "-2", and the last in "-10000".
    for (int attempt = 1; attempt <= kMaxAttempts && kept.empty(); ++attempt) {
        std::filesystem::path candidate(attempt == 1 ? stem : stem + "-" + std::to_string(attempt));
        if (!anyTaken(candidate)) kept = std::move(candidate);
    }
    if (kept.empty()) {
        *why = "no free name next to it";
        return std::nullopt;
    }
    for (const std::string_view suffix : suffixes()) {
        const auto from = withSuffix(file, suffix);
        std::error_code error;
        // A missing file is skipped, so a store without companions is still kept.
        if (std::filesystem::symlink_status(from, error).type() == std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(from, withSuffix(kept, suffix), error);
        if (error) {
            *why = "cannot rename " + from.string() + ": " + error.message();
            return std::nullopt;
        }
    }
    return kept;
}

}  // namespace dash
