/*
 * Turns two shader bodies into one linked GL program and owns that program's name. The build
 * compiles each body with the version line put in front, links the pair and replaces the held
 * program as its last step, so a failed build leaves the earlier one in place. Failure text comes
 * from the GL info logs. The GL context has to be current for a build and whenever a held program
 * is deleted.
 */
#include "hosts/desktop/ShaderProgram.h"

#include <utility>
#include <vector>

namespace dash {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length and reports 0 when there is no log; the
    // one-byte minimum then still gives an empty C string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string log(text.data());
    // One line is enough for the message; the rest repeats the same fault.
    if (auto end = log.find('\n'); end != std::string::npos) log.resize(end);
    return log;
}

GLuint compile(GLenum kind, std::string_view body, std::string& error) {
    // GLSL wants the version line before any other code, so it leads. The string must outlive
    // glShaderSource, which copies the text.
    const std::string source = std::string(gl::kShaderVersion) + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

// The source is left with 0, so its destructor deletes nothing.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                          std::string& error) {
    std::string why;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexBody, why);
    if (vertex == 0) {
        error = "shader " + std::string(name) + " (vertex): " + why;
        return false;
    }
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentBody, why);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = "shader " + std::string(name) + " (fragment): " + why;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is merely marked here and goes when the program is deleted,
    // so both outcomes of the link free it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader " + std::string(name) + " (link): " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations looked up in the old program don't carry over to the new one.
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace dash
