#pragma once
// Owns one OpenGL object name (a buffer, vertex array, texture, shader,
// program, framebuffer, renderbuffer or query) and deletes it with the matching call when it goes.
// Move-only. For the GL renderer's own use: it needs a current context when created and destroyed.

#include <utility>

namespace pw {

enum class GlKind {
    Buffer,
    VertexArray,
    Texture,
    Shader,
    Program,
    Framebuffer,
    Renderbuffer,
    Query
};

// The GL calls behind GlObject (in gl_object.cpp, so that this header
// needs no GL header). Shaders are made by glCreateShader directly.
unsigned GlGenerate(GlKind kind);
void GlDelete(GlKind kind, unsigned id);

template <GlKind Kind>
class GlObject {
  public:
    GlObject() = default;
    // Takes ownership of an existing name.
    explicit GlObject(unsigned id) : id_(id) {}
    ~GlObject() { reset(); }
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0u)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0u);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    // A new object of this kind (not for shaders).
    static GlObject Generate() { return GlObject(GlGenerate(Kind)); }

    unsigned id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_ != 0) GlDelete(Kind, id_);
        id_ = 0;
    }

  private:
    unsigned id_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlShader = GlObject<GlKind::Shader>;
using GlProgramName = GlObject<GlKind::Program>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;
using GlQuery = GlObject<GlKind::Query>;

}  // namespace pw
