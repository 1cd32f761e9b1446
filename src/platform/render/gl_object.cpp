/*
 * Maps each GlKind to its OpenGL calls in two switches, one making a name and one deleting it.
 * GlObject's Generate takes its name from the first, and its reset passes a nonzero name to the
 * second. Neither switch has a default, so a new kind needs a case in both.
 */
#include "platform/render/gl_object.hpp"

#include <epoxy/gl.h>

namespace pw {

unsigned GlGenerate(GlKind kind) {
    // Stays 0 when no case fills it, which GlObject treats as owning nothing.
    GLuint id = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &id);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &id);
            break;
        case GlKind::Texture:
            glGenTextures(1, &id);
            break;
        case GlKind::Program:
            id = glCreateProgram();
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &id);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &id);
            break;
        case GlKind::Query:
            glGenQueries(1, &id);
            break;
        case GlKind::Shader:
            break;  // needs a stage: glCreateShader
    }
    return id;
}

void GlDelete(GlKind kind, unsigned id) {
    // The plural delete calls read names through a pointer, hence a local with an address.
    const GLuint name = id;
    switch (kind) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case GlKind::Shader:
            // GL puts off deleting a shader that is still attached to a program until it is
            // detached.
            glDeleteShader(name);
            break;
        case GlKind::Program:
            glDeleteProgram(name);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case GlKind::Query:
            glDeleteQueries(1, &name);
            break;
    }
}

}  // namespace pw
