/*
 * Sends vertex data that changes from draw to draw through one buffer. The corner layout is fixed
 * once at init, which has to come before drawing; each draw then uploads its data and issues the
 * triangles.
 */
#include "hosts/desktop/StreamedVertices.h"

#include <cstdint>

namespace dash {

StreamedVertices::~StreamedVertices() {
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
    if (array_ != 0) glDeleteVertexArrays(1, &array_);
}

void StreamedVertices::init(std::initializer_list<int> floatsPerAttribute) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    floatsPerCorner_ = 0;
    for (const int floats : floatsPerAttribute)
        floatsPerCorner_ += floats;
    // Attributes {2, 4} give 6 floats, so a stride of 24 bytes, with the second attribute at
    // offset 8.
    const auto stride = static_cast<GLsizei>(static_cast<std::size_t>(floatsPerCorner_) * sizeof(float));
    GLuint location = 0;
    std::size_t offset = 0;
    for (const int floats : floatsPerAttribute) {
        glEnableVertexAttribArray(location);
        // This records the buffer bound at the moment, so the bind above has to come first.
        glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
        offset += static_cast<std::size_t>(floats) * sizeof(float);
        ++location;
    }
    glBindVertexArray(0);
}

void StreamedVertices::drawTriangles(const float* data, std::size_t floats) const {
    if (floats == 0 || floatsPerCorner_ == 0) return;
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Fresh storage each time spares the driver from waiting for an earlier draw that still reads
    // the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), data, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floats / static_cast<std::size_t>(floatsPerCorner_)));
}

}  // namespace dash
