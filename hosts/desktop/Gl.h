#pragma once

// The one place that knows which OpenGL the window host draws with: desktop OpenGL 3.3 core, or OpenGL
// ES 3.0 when the build defines DASH_GLES (a phone; a browser's WebGL 2 is the same API). Every shader
// body we write is accepted by both, its precision stated in the body; only the version line differs.
#if defined(DASH_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace dash::gl {

#if defined(DASH_GLES)
/// The first line of every shader on this platform.
inline constexpr const char* kShaderVersion = "#version 300 es\n";
/// What the window asks the driver for, as a player would read it in a refusal.
inline constexpr const char* kContextName = "OpenGL ES 3.0";
/// A swap may throw the frame's buffers away (a phone's tiling GPU keeps them in the tile, not in
/// memory): nothing may be kept from one frame to the next, and a clear costs nothing there.
inline constexpr bool kBuffersOutliveSwap = false;
/// Whether handing the first part of a frame to the driver early helps. A tiling GPU draws nothing
/// before the frame ends, and a flush in the middle makes it store its tiles and load them back.
inline constexpr bool kEarlyFlushHelps = false;
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
inline constexpr const char* kContextName = "OpenGL 3.3 core";
inline constexpr bool kBuffersOutliveSwap = true;
inline constexpr bool kEarlyFlushHelps = true;
#endif

/// The window's depth range; ES knows only the float form, desktop 3.3 only the double one.
inline void depthRange(float nearValue, float farValue) {
#if defined(DASH_GLES)
    glDepthRangef(nearValue, farValue);
#else
    glDepthRange(nearValue, farValue);
#endif
}

/// The depth a clear writes.
inline void clearDepth(float depth) {
#if defined(DASH_GLES)
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}

}  // namespace dash::gl
