#pragma once

#include <glm/vec3.hpp>
#include <string_view>

namespace dash {

class World;

/// The till's ring of a purchase.
inline constexpr std::string_view kPurchaseSound = "purchase";

/// A purchase's till sound and burst of coins at `at`. The shop reloads itself the moment a skin is
/// bought, so both ride on objects of their own that outlive that reload and then go.
void celebratePurchase(World& world, glm::vec3 at);

}  // namespace dash
