/*
 * Finds materials by name, nullptr when unknown; the one shared library is built on first use.
 */
#include "engine/look/Material.h"

namespace dash {

MaterialLibrary& MaterialLibrary::instance() {
    static MaterialLibrary library;
    return library;
}

const Material* MaterialLibrary::find(std::string_view name) const {
    auto found = materials_.find(name);
    return found == materials_.end() ? nullptr : &found->second;
}

}  // namespace dash
