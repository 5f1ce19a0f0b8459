#pragma once

#include <string>
#include <string_view>

#include "hosts/desktop/Gl.h"

namespace dash {

/// A linked vertex + fragment program; the bodies are written without a version line.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure false and the compiler's first complaint in `error`.
    bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    GLuint id() const { return id_; }
    /// The location of a uniform (-1 when the compiler dropped it).
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace dash
