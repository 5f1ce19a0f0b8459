/*
 * Copies a mesh's vertices and 16-bit indices into OpenGL buffers once and draws them as triangles
 * from then on. The constructor records the buffers and the vertex layout in a vertex array, so
 * draw() only has to bind that one object. A set of GL names has one owner: a move hands them over
 * and leaves zeros behind, and release() frees them. Constructing, drawing and releasing real
 * names need the context current.
 */
#include "hosts/desktop/GpuMesh.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace dash {

namespace {
// Byte offsets into the bound buffer, in the form the vertex attribute calls take them.
const void* atByte(std::size_t offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    // Bound first, because the index buffer binding and the attribute layout below are recorded in
    // whichever vertex array is bound.
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, atByte(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, atByte(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, atByte(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vertexArray_(std::exchange(other.vertexArray_, 0)),
      vertices_(std::exchange(other.vertices_, 0)),
      indices_(std::exchange(other.indices_, 0)),
      count_(std::exchange(other.count_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    // Without this test a self-move would delete the very buffers it means to keep.
    if (this != &other) {
        release();
        vertexArray_ = std::exchange(other.vertexArray_, 0);
        vertices_ = std::exchange(other.vertices_, 0);
        indices_ = std::exchange(other.indices_, 0);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

void GpuMesh::draw() const {
    if (count_ == 0) return;
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_SHORT, nullptr);
}

void GpuMesh::release() {
    // Zero names are skipped, so an empty or moved-from mesh makes no GL call here.
    if (indices_ != 0) glDeleteBuffers(1, &indices_);
    if (vertices_ != 0) glDeleteBuffers(1, &vertices_);
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
    indices_ = vertices_ = vertexArray_ = 0;
    count_ = 0;
}

}  // namespace dash
