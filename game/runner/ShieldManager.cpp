#include "game/runner/ShieldManager.h"
