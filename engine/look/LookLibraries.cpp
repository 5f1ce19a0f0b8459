/*
 * Answers lookups from the libraries last handed over; either may be null, and its names are then
 * unknown. Shared ownership keeps both alive until use() replaces them.
 */
#include "engine/look/LookLibraries.h"

namespace dash {

void LookLibraries::use(std::shared_ptr<const MaterialLibrary> materials,
                        std::shared_ptr<const AnimationLibrary> clips) {
    materials_ = std::move(materials);
    clips_ = std::move(clips);
}

const Material* LookLibraries::material(std::string_view name) const {
    return materials_ ? materials_->find(name) : nullptr;
}

const AnimationClip* LookLibraries::clip(std::string_view name) const {
    return clips_ ? clips_->find(name) : nullptr;
}

}  // namespace dash
