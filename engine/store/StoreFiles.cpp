#include "engine/store/StoreFiles.h"

#include <sys/stat.h>

#include <system_error>

namespace dash {

namespace {

// The path with every link resolved as far as the path exists, the rest as written.
std::filesystem::path realPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path.lexically_normal();
    const std::filesystem::path real = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : real;
}

// Two names of one existing file: a hard link, or a path weakly_canonical could not see through.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.native() + std::string(suffix));
}

std::vector<std::filesystem::path> storeFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> files{file};
    for (const std::string_view suffix : kCompanionSuffixes)
        files.push_back(withSuffix(file, suffix));
    files.push_back(withSuffix(file, kLockSuffix));
    return files;
}

std::optional<std::filesystem::path> storeFileAt(const std::filesystem::path& output,
                                                 const std::filesystem::path& storeFile) {
    const std::filesystem::path target = realPath(output);
    for (const std::filesystem::path& file : storeFiles(realPath(storeFile)))
        if (target == file || sameFile(output, file)) return file;
    return std::nullopt;
}

}  // namespace dash
