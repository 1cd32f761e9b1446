#pragma once
// A linked GLSL program and the locations of its uniforms, looked up once
// when it is built so that drawing never asks GL by name.

#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl_object.hpp"

namespace pw {

class GlProgram {
  public:
    // Compiles and links; on failure nothing, with GL's message in `error`.
    // Every name in `uniforms` gets a location (-1 when the program has no
    // such uniform, which GL then ignores).
    static std::optional<GlProgram> Build(const char* vertexSource, const char* fragmentSource,
                                          const std::vector<std::string>& uniforms,
                                          std::string* error);

    unsigned id() const { return program_.id(); }
    // The location of the i-th name given to Build.
    int location(std::size_t index) const { return locations_[index]; }

  private:
    GlProgramName program_;
    std::vector<int> locations_;
};

}  // namespace pw
