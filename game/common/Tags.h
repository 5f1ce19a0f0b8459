#pragma once

#include <string_view>

namespace dash::tags {

/// Tags that contact handlers test on the other object.
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kGift = "Gift";
inline constexpr std::string_view kMisteryBox = "MisteryBox";
inline constexpr std::string_view kShield = "Shield";
inline constexpr std::string_view kObstacle = "Obstacle";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kBullet = "Bullet";
/// A money object that hides all four of its model parts when collected.
inline constexpr std::string_view kFourPartMoney = "25";

}  // namespace dash::tags
