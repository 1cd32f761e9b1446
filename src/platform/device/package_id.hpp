#pragma once
// The application's package identifier, as the app stores know it.

namespace pw {

inline constexpr const char* kPackageIdentifier = "io.pellwick.game";

}  // namespace pw
