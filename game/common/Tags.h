#pragma once

#include "engine/core/Tag.h"

namespace dash::tags {

/// Tags that contact handlers test on the other object.
inline const Tag kCoin{"Coin"};
inline const Tag kMoney{"Money"};
inline const Tag kGift{"Gift"};
inline const Tag kMisteryBox{"MisteryBox"};
inline const Tag kShield{"Shield"};
inline const Tag kObstacle{"Obstacle"};
inline const Tag kEnemy{"Enemy"};
inline const Tag kBullet{"Bullet"};
/// A money object that hides all four of its model parts when collected.
inline const Tag kFourPartMoney{"25"};

}  // namespace dash::tags
