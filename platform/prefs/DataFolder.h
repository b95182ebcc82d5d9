#pragma once
// Where the game keeps what it writes (preferences and the like).

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// The data folder, first match wins: the --data-dir value, $TIDEWATER_DATA_DIR,
// $XDG_DATA_HOME/tidewater, $HOME/.local/share/tidewater. Empty values count as unset, and a
// relative XDG_DATA_HOME is ignored as the XDG rules say. Does not create the folder.
std::filesystem::path ResolveDataFolder(std::optional<std::string> dataDirFlag);

}  // namespace tw
