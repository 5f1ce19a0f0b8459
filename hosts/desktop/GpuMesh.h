#pragma once

#include "hosts/desktop/Gl.h"
#include "hosts/desktop/PrimitiveMesh.h"

namespace dash {

/// A primitive uploaded once: vertex array, vertices (locations 0 position, 1 normal, 2 uv) and indices.
class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws every triangle with the bound program.
    void draw() const;
    bool empty() const { return count_ == 0; }

private:
    void release();

    GLuint vertexArray_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei count_ = 0;
};

}  // namespace dash
