#pragma once
// The name of a component's operation, declared once as a constant next to
// the operation (`static constexpr pw::Op kHideParticles{"Hide_Particles"}`)
// and used wherever the operation is exposed, scheduled or cancelled, so a
// misspelt name fails to compile instead of scheduling nothing.

#include <string_view>

namespace pw {

struct Op {
    constexpr explicit Op(const char* operationName) : name(operationName) {}
    const char* name;

    constexpr operator std::string_view() const { return name; }
};

}  // namespace pw
