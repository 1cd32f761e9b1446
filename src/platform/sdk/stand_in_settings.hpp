#pragma once
// The stand-ins' script from a settings file, for headless runs and the
// desktop: "standins.json" in the data folder, e.g.
//   {"rewarded": {"fills": false, "failMessage": "No fill", "loadSeconds": 1},
//    "second": {"ready": true, "outcome": "skipped"},
//    "games": {"acceptSignIn": false, "signInSeconds": 2}}
// Sections "banner", "interstitial" and "rewarded" take the fields of
// `AdScript`. A "games" section (or an "interstitial" one) makes its
// stand-in answer by the script even at a window. A missing file changes
// nothing; a file that cannot be read or parsed, or a field of the wrong
// type, is named in one warning and the rest of the script stays as it was.

#include <string>

namespace pw {

class World;
class LocalAdNetwork;
class SecondAdService;
class LocalGameServices;

inline constexpr const char* kStandInSettingsFile = "standins.json";

// Applies the file to whichever stand-ins are given (null: skipped).
// Returns false when the file exists but was not applied in full.
bool ApplyStandInSettings(const std::string& path, LocalAdNetwork* network, SecondAdService* second,
                          LocalGameServices* games);

}  // namespace pw
