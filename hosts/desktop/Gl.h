#pragma once

// The one place that names the OpenGL headers: desktop OpenGL 3.3 core here, OpenGL ES 3.0 on a phone
// build. Every shader body we write is accepted by both; only the version line differs.
#if defined(DASH_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace dash::gl {

/// The first line of every shader on this platform.
#if defined(DASH_GLES)
inline constexpr const char* kShaderVersion = "#version 300 es\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

}  // namespace dash::gl
