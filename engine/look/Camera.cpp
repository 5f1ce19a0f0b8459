// Registers the camera with the engine: a component class registers itself in every file that
// includes its header, and every program must link at least one.
#include "engine/look/Camera.h"
