#pragma once
#include <epoxy/gl.h>

#include <string>

/// A linked vertex + fragment program. Needs a current GL context for its whole life.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    /// Compiles and links; on failure keeps no program and sets `error` with the driver's log,
    /// prefixed by `name`.
    bool build(const std::string& name, const std::string& vertexSource,
               const std::string& fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    /// -1 for a uniform the program does not use.
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    /// Compiles one stage; returns the shader object or 0 with `error` set.
    static GLuint compile(GLenum stage, const std::string& source, const std::string& name,
                          std::string& error);

private:
    GLuint program_ = 0;
};
