#pragma once
// The addresses the front end opens, and the one gate they all pass:
// only web, mail and app-store addresses open, the store's own scheme is
// turned into its web page, and characters that do not belong in an
// address (spaces, quotes, control bytes, non-ASCII) are percent-encoded.

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

// The store's web page of an app, followed by its package identifier:
// what a "market://details?id=" address opens on a desktop. A setting.
inline constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";
// The store's page that lists the maker's apps (the more-apps button).
inline constexpr const char* kMoreAppsPage =
    "https://play.google.com/store/apps/developer?id=Pellwick";
// The rating address of the store's own scheme.
inline constexpr const char* kStoreRatePrefix = "market://details?id=";

// The rating address of this application.
std::string RateAddress();
// The web page of this application in the store.
std::string StorePageAddress();

// `url` as it may be opened, or empty when its scheme is not one of
// https, http, mailto and the store's scheme (or nothing follows it).
std::optional<std::string> OpenableAddress(std::string_view url);

// Percent-encodes every byte outside the printable ASCII characters an
// address may carry as they are.
std::string EncodeAddress(std::string_view url);

}  // namespace frontend
