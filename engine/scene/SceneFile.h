#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/SceneDescription.h"

namespace dash {

class World;

/// Reads a scene file's text (format: docs/scene-format.md) and checks every class, field, value
/// and reference in it. On a fault, returns nothing and sets `error` to one line naming the file,
/// the object and the field; it never builds anything.
std::optional<SceneDescription> parseScene(std::string_view text, std::string_view fileName,
                                           std::string& error);

/// Creates the scene's objects in `world` (its materials and clips are the content's: see Content). Call it
/// from a scene list builder, during a scene load: the load attaches and wakes the components after every
/// field is set.
void buildScene(const SceneDescription& scene, World& world);

}  // namespace dash
