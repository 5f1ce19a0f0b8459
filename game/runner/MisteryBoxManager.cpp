#include "game/runner/MisteryBoxManager.h"
