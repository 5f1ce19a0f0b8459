#include "game/runner/CoinManager.h"
