/*
 * Prints floats through fixed stack buffers; the two fixed-decimal forms first round in double
 * with std::round, so halves go away from zero.
 */
#include "platform/core/number_format.hpp"

#include <cmath>
#include <cstdio>

namespace pw {

std::string FormatGeneral(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string FormatF0(float value) {
    const double rounded = std::round(static_cast<double>(value));
    char text[48];
    // -0.4 rounds to negative zero; the swap prints "0", not "-0".
    std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

std::string FormatOneDecimal(float value) {
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", (tenths == 0.0 ? 0.0 : tenths) / 10.0);
    return text;
}

}  // namespace pw
