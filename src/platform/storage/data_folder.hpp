#pragma once
// Where the player's data lives (preferences, save file, log).

#include <optional>
#include <string>

namespace pw {

// The data folder: `overridePath` when given and not empty, else
// $XDG_DATA_HOME/pellwick when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/pellwick (the home folder from the user database when
// HOME is unset). The folder is created with its parents. When it cannot be
// created an error is logged and the path is returned anyway: the writes
// that follow fail and log on their own.
std::string ResolveDataFolder(const std::optional<std::string>& overridePath);

// `fileName` inside `folder`; empty when `folder` is (no folder, no file:
// never a path relative to the working directory).
std::string DataPath(const std::string& folder, const std::string& fileName);

}  // namespace pw
