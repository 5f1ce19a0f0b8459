#pragma once

#include <cstddef>
#include <initializer_list>

#include "hosts/desktop/Gl.h"

namespace dash {

/// Corners made anew every frame (shadows, the sky, flat pictures and confetti): a vertex array whose
/// one buffer is filled before each draw. Each corner is a run of floats, attribute after attribute.
class StreamedVertices {
public:
    StreamedVertices() = default;
    ~StreamedVertices();
    StreamedVertices(const StreamedVertices&) = delete;
    StreamedVertices& operator=(const StreamedVertices&) = delete;

    /// Makes the array and its buffer for corners of these attributes (floats each, locations 0, 1, ...).
    /// Needs the GL context.
    void init(std::initializer_list<int> floatsPerAttribute);
    /// Fills the buffer with `floats` floats and draws them as triangles with the bound program.
    void drawTriangles(const float* data, std::size_t floats) const;

private:
    GLuint array_ = 0;
    GLuint buffer_ = 0;
    int floatsPerCorner_ = 0;
};

}  // namespace dash
