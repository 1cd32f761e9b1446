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
// The file is bounded: one larger than kMaxStandInSettingsBytes is not read;
// a count or a duration out of its range (a video raises at most
// AdScript::kMaxRewardEvents rewarded events, an answer waits at most an
// hour) or a text longer than 256 bytes is named in one warning each and
// the field keeps its value.

#include <cstddef>
#include <string>

namespace pw {

class World;
class LocalAdNetwork;
class SecondAdService;
class LocalGameServices;

inline constexpr const char* kStandInSettingsFile = "standins.json";
inline constexpr std::size_t kMaxStandInSettingsBytes = 64 * 1024;

// Applies the file to whichever stand-ins are given (null: skipped).
// Returns false when the file exists but was not applied in full (a value
// out of range included).
bool ApplyStandInSettings(const std::string& path, LocalAdNetwork* network, SecondAdService* second,
                          LocalGameServices* games);

}  // namespace pw
