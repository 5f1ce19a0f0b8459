#include "engine/look/TrackPaint.h"
