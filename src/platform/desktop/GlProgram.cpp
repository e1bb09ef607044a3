/*
 * Compiles both stages, links them only if both succeeded, and returns a program the caller must
 * delete, or 0 once the driver's message is logged.
 */
#include "platform/desktop/GlProgram.h"

#include <string>

#include "platform/Log.h"

namespace {
GLuint Compile(const char* what, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // With no lengths passed, the source must end in a zero byte.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string(what) + " shader did not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLuint LinkProgram(const char* what, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(what, GL_VERTEX_SHADER, vertexSource);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fragment = Compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Log::Error(std::string(what) + " shaders did not link: " + log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader still attached to a linked program is only marked here and goes when the program
    // does; if just one stage compiled, this frees it.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}
