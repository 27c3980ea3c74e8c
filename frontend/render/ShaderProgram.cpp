/*
 * Compiles a vertex and a fragment shader with OpenGL and links them into one program object that
 * the class owns. build runs compile for each stage, links, and stores the result only at the very
 * end, so a failure returns early with the driver's log in error.
 */
#include "frontend/render/ShaderProgram.h"

#include <vector>

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// The caller owns the returned shader and has to delete it.
GLuint ShaderProgram::compile(GLenum stage, const std::string& source, const std::string& name,
                              std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so data() is a valid empty string even when the driver reports no
    // log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = name + ": " + log.data();
    glDeleteShader(shader);
    return 0;
}

bool ShaderProgram::build(const std::string& name, const std::string& vertexSource,
                          const std::string& fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name + " (vertex)", error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name + " (fragment)", error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them once the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = name + " (link): " + log.data();
        glDeleteProgram(program);
        return false;
    }
    // A program from an earlier build is dropped only after the new one has linked.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}
