/*
 * Turns two shader sources into a linked program with its uniform locations. Build compiles the
 * vertex stage, then the fragment stage, then links, and stops at the first failure, so the error
 * text describes one step only.
 */
#include "platform/render/gl_program.hpp"

#include <epoxy/gl.h>

namespace pw {
namespace {

std::optional<GlShader> Compile(GLenum stage, const char* source, std::string* error) {
    // Owned from the start, so the failure path deletes it too.
    GlShader shader(glCreateShader(stage));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // Longer messages are cut to fit, with the terminating zero included.
    char log[1024] = {};
    glGetShaderInfoLog(shader.id(), sizeof log, nullptr, log);
    if (error) {
        *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    }
    return std::nullopt;
}

}  // namespace

std::optional<GlProgram> GlProgram::Build(const char* vertexSource, const char* fragmentSource,
                                          const std::vector<std::string>& uniforms,
                                          std::string* error) {
    auto vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return std::nullopt;
    auto fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) return std::nullopt;

    GlProgram built;
    built.program_ = GlProgramName::Generate();
    const GLuint id = built.program_.id();
    glAttachShader(id, vertex->id());
    glAttachShader(id, fragment->id());
    glLinkProgram(id);
    // GL keeps a deleted shader alive while it is attached. Detaching lets both go when their
    // owners leave scope; the linked program no longer needs them.
    glDetachShader(id, vertex->id());
    glDetachShader(id, fragment->id());
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        return std::nullopt;
    }
    for (const std::string& name : uniforms) {
        // A location of -1 is stored as well, so that indices keep matching the order of the
        // names.
        built.locations_.push_back(glGetUniformLocation(id, name.c_str()));
    }
    return built;
}

}  // namespace pw
