#include "game/runner/MoneyManager.h"
