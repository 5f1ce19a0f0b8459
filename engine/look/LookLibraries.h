#pragma once

#include <memory>
#include <string_view>

#include "engine/look/AnimationClip.h"
#include "engine/look/Material.h"

namespace dash {

/// Where a world finds the materials and clips its scenes name: the libraries of the content it plays,
/// shared with that content and never copied (a service; until content is given, every name is unknown).
class LookLibraries {
public:
    void use(std::shared_ptr<const MaterialLibrary> materials, std::shared_ptr<const AnimationLibrary> clips);
    /// The material of that name, or nullptr.
    const Material* material(std::string_view name) const;
    /// The clip of that name, or nullptr.
    const AnimationClip* clip(std::string_view name) const;

private:
    std::shared_ptr<const MaterialLibrary> materials_;
    std::shared_ptr<const AnimationLibrary> clips_;
};

}  // namespace dash
