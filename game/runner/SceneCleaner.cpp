#include "game/runner/SceneCleaner.h"
