#pragma once
// The number formats the game shows and logs.

#include <string>

namespace pw {

// The general single-precision form: the shortest text with up to 7
// significant digits (12.5, 103.25, 0).
std::string FormatGeneral(float value);
// "F0": rounded (half away from zero) to a whole number, e.g. "8".
std::string FormatF0(float value);
// "0.0": one decimal, rounded half away from zero, e.g. "12.3".
std::string FormatOneDecimal(float value);

}  // namespace pw
