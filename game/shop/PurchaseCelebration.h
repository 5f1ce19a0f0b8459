#pragma once

#include <glm/vec3.hpp>

namespace dash {

class World;

/// A purchase's till sound and burst of coins at `at`. The shop reloads itself the moment a skin is
/// bought, so both ride on objects of their own that outlive that reload and then go.
void celebratePurchase(World& world, glm::vec3 at);

}  // namespace dash
