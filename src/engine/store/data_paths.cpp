#include "engine/store/data_paths.h"

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path XdgFolder(const char* variable, const char* homeFallback) {
    const char* value = std::getenv(variable);
    // The XDG rules say a relative value is invalid and must be ignored.
    if (value && *value == '/') return std::filesystem::path(value) / "revline";
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
    return base / homeFallback / "revline";
}
}  // namespace

DataPaths DataPaths::FromEnvironment() {
    return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CONFIG_HOME", ".config"),
            XdgFolder("XDG_STATE_HOME", ".local/state")};
}

}  // namespace engine
