#include "game/runner/ObstacleManager.h"
