#pragma once
// Where the game keeps its files: the profile, the outbox and caches under
// the data folder, the user's settings under the config folder, logs under
// the state folder. `--profile DIR` puts all three in DIR.
#include <filesystem>

namespace engine {

struct DataPaths {
    std::filesystem::path data;    // profile.db, outbox.db, caches, screenshots/
    std::filesystem::path config;  // settings.json of the user
    std::filesystem::path state;   // logs

    // $XDG_DATA_HOME/revline, $XDG_CONFIG_HOME/revline, $XDG_STATE_HOME/revline,
    // with the XDG fallbacks under $HOME (and the working folder without $HOME).
    static DataPaths FromEnvironment();
    static DataPaths Under(const std::filesystem::path& dir) { return {dir, dir, dir}; }

    std::filesystem::path profile() const { return data / "profile.db"; }
    // The pictures F12 takes in the window.
    std::filesystem::path screenshots() const { return data / "screenshots"; }
};

}  // namespace engine
