#include "engine/look/Motion.h"
